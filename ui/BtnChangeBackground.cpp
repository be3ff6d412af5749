/*
 * Applies a plain colour to the main camera and the UIManager, and keeps the Img_Active marker in
 * step with isActive. A button preset as active applies itself in Start, without the sibling sweep
 * or the analytics event of a tap.
 */
#include "ui/BtnChangeBackground.h"

#include "engine/core/Node.h"
#include "engine/device/Analytics.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/render/Camera.h"
#include "ui/UIManager.h"

namespace scooter {

void BtnChangeBackground::Fields(engine::FieldVisitor& v) {
  v("color", color);
  v("isActive", isActive);
}

void BtnChangeBackground::Start() {
  if (isActive) Activate();
}

void BtnChangeBackground::Activate() {
  if (engine::Camera* camera = engine::Camera::main()) camera->backgroundColor = color;
  if (UIManager* ui = UIManager::Instance()) ui->ClearBackground(color);
  node()->SetChildActive("Img_Active", true);
  isActive = true;
}

void BtnChangeBackground::Deactivate() {
  node()->SetChildActive("Img_Active", false);
  isActive = false;
}

void BtnChangeBackground::OnClick() {
  if (UIManager* ui = UIManager::Instance()) ui->DeactivateBackgroundButtons(node()->parent());
  // Comes after the sweep over the parent's buttons, so this one ends up marked.
  Activate();
  engine::Analytics::LogEvent("change_backgound");
}

}  // namespace scooter
