/*
 * Serves pictures to LoadImage components one at a time: a request joins a queue, a single task
 * takes the head, fetches its picture and hands it over. downloadImage looks in the memory map,
 * then on the device, then at the address, and can save what it got from the network. The map is
 * static and keyed by address plus version, so all instances share it.
 */
#include "assets/ImagesManager.h"

#include "assets/AssetTypes.h"
#include "assets/LoadImage.h"
#include "catalogue/Product.h"
#include "engine/bundles/Hash128.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/Files.h"
#include "engine/net/Http.h"
#include "engine/net/HttpRequest.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/render/Texture.h"
#include "engine/scenefile/Resources.h"

namespace scooter {

using engine::Log;

ImagesManager::ImagesManager() {
  mInstance = this;
  AssetTypes::Register();
}

// A newer manager may have replaced this one, so the pointer is cleared only while it still refers
// here.
ImagesManager::~ImagesManager() {
  if (mInstance == this) mInstance = nullptr;
}

void ImagesManager::Fields(engine::FieldVisitor& v) { v("imageVersion", imageVersion); }

std::map<std::string, ImagesManager::ImageRef>& ImagesManager::dictImageRefs() {
  static std::map<std::string, ImageRef> refs;
  return refs;
}

// Drops only the map's share; a texture held elsewhere through its shared pointer stays alive.
void ImagesManager::ClearCache() { dictImageRefs().clear(); }

void ImagesManager::PlaceLoadImageInQueue(LoadImage* loadImage) {
  // Queued first, since the task begins at once and would end on an empty queue.
  loadQueue.push_back(loadImage);
  if (!loadingInProgress) StartTask(ProccessImageLoadingCoroutine());
}

engine::Task ImagesManager::ProccessImageLoadingCoroutine() {
  loadingInProgress = true;
  // Cleared however the task ends, so a later request starts the queue again.
  struct Clear {
    bool& flag;
    ~Clear() { flag = false; }
  } clear{loadingInProgress};

  while (!loadQueue.empty()) {
    engine::Ptr<LoadImage> head = loadQueue.front();
    if (!head) {  // destroyed while waiting
      loadQueue.pop_front();
      continue;
    }
    // Copied before the wait, as the component may be gone when the download ends; id 0 means no
    // product.
    std::string url = head->url;
    int id = head->product ? head->product->id : 0;
    engine::Task download = downloadImage(url, imageVersion, true, id);
    co_await download;
    // Null is passed on when the request or the decoding failed.
    if (head) head->ChangeImage(getImage(url, imageVersion));
    loadQueue.pop_front();
  }
}

namespace {
std::string FileUrl(const std::string& path) {
  return path.rfind('/', 0) == 0 ? "file://" + path : "file:///" + path;
}
}  // namespace

engine::Task ImagesManager::downloadImage(std::string url, int version, bool saveFile,
                                          int productID) {
  const std::string key = url + std::to_string(version);
  if (dictImageRefs().count(key)) {
    co_await engine::NextFrame{};
    co_return;
  }
  std::string local = GetImagePath(url, productID);
  bool fromFile = engine::Files::Exists(local);
  engine::HttpRequest request = engine::HttpRequest::Get(fromFile ? FileUrl(local) : url);
  request.SetMaxBytes(engine::Http::settings().maxPictureBytes);
  co_await request;

  if (!request.Failed()) {
    std::string error;
    auto texture = engine::Texture::FromImage(request.bytes(), false, true, &error);
    if (!texture) Log::Error(error.empty() ? "Cannot decode the picture of " + url : error);
    // Shown whole in widgets: repeating would bleed the opposite edge into each border.
    if (texture) texture->wrapMode = engine::TextureWrapMode::Clamp;
    // Only a picture is kept: a stored file is used for good, so a broken body never is.
    if (texture && saveFile && !fromFile) SaveImage(request, url, productID);
    // The first result for a key stays; a later one fetched meanwhile is dropped.
    if (!dictImageRefs().count(key)) {
      ImageRef ref(url, version);
      // May be null after a failed decode; the entry still counts as a result, so the key is not
      // fetched again until ClearCache.
      ref.image = texture;
      dictImageRefs().emplace(key, std::move(ref));
    }
  } else if (productID > 0) {
    // A diagnostic list of products whose picture failed; a read-only folder is no matter.
    engine::Files::AppendAllText(engine::Files::Combine(engine::Application::dataPath(), "img.txt"),
                                 std::to_string(productID) + "\n");
  }
}

std::shared_ptr<engine::Texture> ImagesManager::getImage(const std::string& url, int version) {
  auto it = dictImageRefs().find(url + std::to_string(version));
  return it == dictImageRefs().end() ? nullptr : it->second.image;
}

// With an id the address plays no part: 7 gives "images/products/7.jpg". With id 0 the name is a
// hash of the address. The ".jpg" is fixed, whatever format the bytes have.
std::string ImagesManager::GetImagePath(const std::string& imageUrl, int productID) {
  const std::string root = engine::Application::persistentDataPath();
  if (productID != 0) return root + "/images/products/" + std::to_string(productID) + ".jpg";
  return root + "/images/by-address/" + engine::Hash128::Of(imageUrl).ToString() + ".jpg";
}

// Writes the received bytes unchanged rather than the decoded texture, creating the folder on the
// first save.
bool ImagesManager::SaveImage(const engine::HttpRequest& objSERVER, const std::string& name,
                              int productID) {
  std::string path = GetImagePath(name, productID);
  std::string folder = engine::Files::DirectoryName(path);
  if (!engine::Files::DirectoryExists(folder)) engine::Files::CreateDirectory(folder);
  auto bytes = objSERVER.bytes();
  bool ok = engine::Files::WriteAllBytes(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!ok) Log::Warning("ImagesManager: cannot save " + path);
  return ok;
}

// Fills the same map as downloads, so getImage finds it by the same pair: path "a" and version 3
// give the key "a3".
void ImagesManager::loadImageFromRes(const std::string& path, int version) {
  const std::string key = path + std::to_string(version);
  if (dictImageRefs().count(key)) return;
  ImageRef ref(path, version);
  ref.image = engine::Resources::LoadTexture(path);
  dictImageRefs().emplace(key, std::move(ref));
}

}  // namespace scooter
