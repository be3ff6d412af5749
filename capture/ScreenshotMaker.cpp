/*
 * Watches the keyboard in Update and writes pictures of the chosen camera to disk, either as a
 * time-stamped PNG or as a product's JPEG. Both paths go through ScreenShoot for a texture, encode
 * it and pass the bytes to Write, which logs the outcome. Without a camera, or for the JPEG
 * without a product, nothing is written.
 */
#include "capture/ScreenshotMaker.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "capture/CameraShot.h"
#include "catalogue/Product.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/Files.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"

namespace scooter {

using engine::Files;
using engine::Input;
using engine::KeyCode;

void ScreenshotMaker::Fields(engine::FieldVisitor& v) {
  v("camera", camera);
  v("width", width);
  v("height", height);
}

std::shared_ptr<engine::Texture> ScreenshotMaker::ScreenShoot(engine::Camera& srcCamera,
                                                              int imgWidth, int imgHeight) {
  CameraShot::Options o;
  o.width = imgWidth;
  o.height = imgHeight;
  o.samples = 8;
  engine::PixelBuffer px = CameraShot::Take(srcCamera, o);
  return px.empty() ? nullptr : CameraShot::ToTexture(px);
}

namespace {
// "yyyy-MM-dd HH-mm-ss.fff" in local time.
std::string LocalStamp() {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  // Keeps only the part below a second: a count ending in 4567 ms gives 567, printed as ".567".
  int ms = int(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm tm{};
  localtime_r(&t, &tm);
  char stamp[40];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &tm);
  char frac[8];
  std::snprintf(frac, sizeof frac, ".%03d", ms);
  return std::string(stamp) + frac;
}

bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  // Empty bytes mean there is no encoded picture, so they count as a failure and no file is made.
  bool ok = !bytes.empty() &&
            Files::WriteAllBytes(
                path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (ok)
    engine::Log::Info("Written " + path);
  else
    engine::Log::Error("Cannot write " + path);
  return ok;
}
}  // namespace

void ScreenshotMaker::Update() {
  // Both key-downs must be reported in the same Update; one key after the other does not trigger
  // the shot.
  bool both = (Input::GetKeyDown(KeyCode::O) && Input::GetKeyDown(KeyCode::P));
  if (both) {
    engine::Log::Info("Красавчик!");
    if (camera) {
      if (auto shot = ScreenShoot(*camera, width, height)) {
        // The path is relative, so the folder is made under the process's working directory.
        Files::CreateDirectory("Screenshots");
        Write("Screenshots/Screenshot " + LocalStamp() + ".png", shot->EncodeToPNG());
      }
    }
  }
  if (Input::GetKeyDown(KeyCode::Alpha5)) {
    engine::Log::Info("Красавчик!");
    if (product && camera) {
      if (auto shot = ScreenShoot(*camera, width, height)) {
        std::string data = engine::Application::dataPath();
        // Drops the last path part: "/app/Data" gives "/app". A path without a slash stays whole,
        // because rfind then returns npos.
        std::string parent = data.substr(0, data.rfind('/'));
        // The product's id is the file name, so id 42 goes to 42.jpg and a new shot takes the
        // place of the old one.
        Write(parent + "/offlinedata/images/products/" + std::to_string(product->id) + ".jpg",
              shot->EncodeToJPG());
      }
    }
  }
}

}  // namespace scooter
