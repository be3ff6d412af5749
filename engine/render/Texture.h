#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Color32.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/RectInt.h"

namespace engine {

class RenderTarget;

enum class TextureFormat { RGBA8, RGB8, Alpha8 };
enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

// A 2D picture for the GPU. Pixels are kept on the CPU (rows bottom up); Apply uploads them
// the next time the texture is drawn. Colour textures are sRGB unless made `linear`. A render
// target's colour texture lives on the GPU only and is read back on demand.
class Texture : public Object {
 public:
  Texture(int width, int height, TextureFormat format = TextureFormat::RGBA8, bool mipmaps = true,
          bool linear = false);
  ~Texture() override;

  std::string name;
  FilterMode filterMode = FilterMode::Trilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  bool mipmaps() const { return mipmaps_; }
  bool sRGB() const { return !linear_; }
  int channels() const;
  bool isRenderTargetTexture() const { return renderTarget_ != nullptr; }

  // --- CPU pixels (a render target texture reads its pixels back from the GPU first)
  Color32 GetPixel(int x, int y) const;  // clamped to the edges
  void SetPixel(int x, int y, Color32 c);
  bool SetPixels32(const std::vector<Color32>& pixels);  // false when the count differs
  PixelBuffer GetPixelBuffer() const;                    // in this texture's channel count
  // Takes the size and pixels of `pixels` (1, 3 or 4 channels give Alpha8, RGB8, RGBA8).
  bool SetPixelBuffer(PixelBuffer pixels);
  // New size and format; pixels become transparent black.
  bool Reinitialize(int width, int height, TextureFormat format, bool mipmaps);
  // Uploads the CPU pixels on next use; mipmaps are rebuilt when the texture has them.
  void Apply();

  // --- pictures
  // Replaces size and pixels with a decoded PNG or JPEG; false (and `error`) when it isn't one.
  bool LoadImage(std::span<const uint8_t> bytes, std::string* error = nullptr);
  static std::shared_ptr<Texture> FromImage(std::span<const uint8_t> bytes, bool linear = false,
                                            bool mipmaps = true, std::string* error = nullptr);
  std::vector<uint8_t> EncodeToPNG() const;
  std::vector<uint8_t> EncodeToJPG(int quality = 75) const;

  // Copies `source` from the active render target (RenderTarget::active(), else the screen)
  // into the CPU pixels at (destX, destY); Apply uploads them. False when nothing was read.
  bool ReadPixels(const RectInt& source, int destX, int destY);

  // --- for the renderer: the GL texture name, uploading or resolving first when needed.
  unsigned GetNativeTexture();

 private:
  friend class RenderTarget;
  struct RenderTargetTag {};
  Texture(RenderTargetTag, RenderTarget* owner, int width, int height);
  void EnsureCpuPixels() const;
  void ApplySampler();

  int width_ = 0;
  int height_ = 0;
  TextureFormat format_ = TextureFormat::RGBA8;
  bool mipmaps_ = true;
  bool linear_ = false;
  mutable std::vector<uint8_t> pixels_;
  mutable int cpuVersion_ = -1;  // the render target's version the CPU pixels show
  bool dirty_ = true;            // the CPU holds pixels not yet uploaded
  unsigned glName_ = 0;
  int glGeneration_ = 0;
  int appliedFilter_ = -1;
  int appliedWrap_ = -1;
  RenderTarget* renderTarget_ = nullptr;
};

}  // namespace engine
