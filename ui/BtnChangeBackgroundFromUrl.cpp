/*
 * Requests a background picture by url through the UIManager and sets the camera colour directly.
 * Activate and Deactivate swap the Image and Img_Active children, so one is hidden while the other
 * shows. Start applies a preset choice without raising the loading bar; a tap raises it first.
 */
#include "ui/BtnChangeBackgroundFromUrl.h"

#include "engine/core/Node.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/render/Camera.h"
#include "ui/UIManager.h"

namespace scooter {

void BtnChangeBackgroundFromUrl::Fields(engine::FieldVisitor& v) {
  v("url", url);
  v("color", color);
  v("isActive", isActive);
}

void BtnChangeBackgroundFromUrl::Start() {
  if (isActive) Activate();
}

void BtnChangeBackgroundFromUrl::Activate() {
  if (engine::Camera* camera = engine::Camera::main()) camera->backgroundColor = color;
  if (UIManager* ui = UIManager::Instance()) ui->ChangeBackground(url);
  node()->SetChildActive("Image", false);
  node()->SetChildActive("Img_Active", true);
  isActive = true;
}

void BtnChangeBackgroundFromUrl::Deactivate() {
  node()->SetChildActive("Image", true);
  node()->SetChildActive("Img_Active", false);
  isActive = false;
}

void BtnChangeBackgroundFromUrl::OnClick() {
  UIManager* ui = UIManager::Instance();
  // Raised before Activate requests the picture, so a hide triggered by that request cannot come
  // too early.
  if (ui) ui->ShowLoadingBarForConfigurator();  // the background hides it when shown
  if (ui) ui->DeactivateBackgroundButtons(node()->parent());
  Activate();
}

}  // namespace scooter
