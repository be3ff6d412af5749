#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/core/Task.h"

namespace engine {
class HttpRequest;
class Texture;
}  // namespace engine

namespace scooter {

class LoadImage;

// Downloads the pictures the interface shows, one at a time in arrival order, keeps each in
// memory for the run and keeps them on the device so later runs read the file instead.
class ImagesManager : public engine::Component {
  ENGINE_COMPONENT(ImagesManager)
 public:
  // One cached picture.
  struct ImageRef {
    std::shared_ptr<engine::Texture> image;  // absent when decoding failed
    int version = 0;
    std::string url;  // the address asked for
    ImageRef(std::string strUrlIn, int intVersionIn)
        : version(intVersionIn), url(std::move(strUrlIn)) {}
  };

  static ImagesManager* Instance() { return mInstance; }
  ImagesManager();
  ~ImagesManager() override;

  int imageVersion = 1;
  std::deque<engine::Ptr<LoadImage>> loadQueue;  // oldest first; the head is being served
  bool loadingInProgress = false;

  void PlaceLoadImageInQueue(LoadImage* loadImage);
  engine::Task ProccessImageLoadingCoroutine();

  // --- the class-wide picture cache
  static std::map<std::string, ImageRef>& dictImageRefs();
  static engine::Task downloadImage(std::string url, int version, bool saveFile, int productID);
  static std::shared_ptr<engine::Texture> getImage(const std::string& url, int version);
  // Product pictures by product id; a picture of no product (id 0) by a hash of its address,
  // in a folder of its own, so every address keeps its own picture.
  static std::string GetImagePath(const std::string& imageUrl, int productID);
  static bool SaveImage(const engine::HttpRequest& objSERVER, const std::string& name,
                        int productID);
  static void loadImageFromRes(const std::string& path, int version);
  // Forgets the cache (a new run, in tests).
  static void ClearCache();

  void Fields(engine::FieldVisitor& v) override;

 private:
  static inline ImagesManager* mInstance = nullptr;
};

}  // namespace scooter
