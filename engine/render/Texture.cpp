/*
 * Keeps a 2D picture as CPU bytes and mirrors it into a GL texture when the renderer asks for it.
 * A dirty flag puts the upload off until GetNativeTexture, which also makes a new GL name after a
 * context change. A render target's texture works the other way round: writes are refused, and
 * reads copy the pixels back first if the target's version has moved on. SetPixel, SetPixels32 and
 * ReadPixels leave the flag alone, so Apply must follow them for the change to reach the GPU.
 */
#include "engine/render/Texture.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/GL.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderTarget.h"

namespace engine {
namespace {
int ChannelsOf(TextureFormat f) {
  switch (f) {
    case TextureFormat::RGBA8:
      return 4;
    case TextureFormat::RGB8:
      return 3;
    case TextureFormat::Alpha8:
      return 1;
  }
  return 4;
}

// Rows are packed without padding: 3 x 2 in RGB8 is 18 bytes. The first factor is widened so the
// product is not computed in int, and a negative side counts as 0.
size_t ByteCount(int w, int h, TextureFormat f) {
  return static_cast<size_t>(std::max(w, 0)) * std::max(h, 0) * ChannelsOf(f);
}
}  // namespace

Texture::Texture(int width, int height, TextureFormat format, bool mipmaps, bool linear)
    : linear_(linear) {
  Reinitialize(width, height, format, mipmaps);
}

Texture::Texture(RenderTargetTag, RenderTarget* owner, int width, int height)
    : width_(width), height_(height), mipmaps_(false), dirty_(false), renderTarget_(owner) {
  filterMode = FilterMode::Bilinear;
  wrapMode = TextureWrapMode::Clamp;
}

Texture::~Texture() {
  // A name is deleted only in the context generation that made it; in a newer one the same number
  // could belong to another texture. A render target's texture holds no name of its own here.
  if (glName_ && !renderTarget_ && gl::ContextAlive() && glGeneration_ == gl::Generation())
    glDeleteTextures(1, &glName_);
}

int Texture::channels() const { return ChannelsOf(format_); }

bool Texture::Reinitialize(int width, int height, TextureFormat format, bool mipmaps) {
  if (renderTarget_) return false;
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  format_ = format;
  mipmaps_ = mipmaps;
  pixels_.assign(ByteCount(width_, height_, format_), 0);
  dirty_ = true;
  return true;
}

void Texture::EnsureCpuPixels() const {
  if (!renderTarget_ || cpuVersion_ == renderTarget_->version()) return;
  PixelBuffer pb = renderTarget_->ReadPixels();
  pixels_ = std::move(pb.data);
  // A readback of the wrong size is replaced by zeroes of the right one, so GetPixel can index up
  // to the last pixel.
  if (pixels_.size() != ByteCount(width_, height_, format_))
    pixels_.assign(ByteCount(width_, height_, format_), 0);
  cpuVersion_ = renderTarget_->version();
}

Color32 Texture::GetPixel(int x, int y) const {
  EnsureCpuPixels();
  if (width_ == 0 || height_ == 0) return {};
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  // In a 4 wide RGB8 texture, pixel (2, 1) starts at byte (1 * 4 + 2) * 3 = 18.
  const uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * channels();
  switch (format_) {
    case TextureFormat::RGBA8:
      return {p[0], p[1], p[2], p[3]};
    case TextureFormat::RGB8:
      return {p[0], p[1], p[2], 255};
    case TextureFormat::Alpha8:
      return {255, 255, 255, p[0]};
  }
  return {};
}

// Coordinates outside are ignored, not clamped as in GetPixel, which lets ReadPixels run over an
// edge. What the format cannot hold is dropped: alpha in RGB8, colour in Alpha8.
void Texture::SetPixel(int x, int y, Color32 c) {
  if (renderTarget_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * channels();
  switch (format_) {
    case TextureFormat::RGBA8:
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
      break;
    case TextureFormat::RGB8:
      p[0] = c.r, p[1] = c.g, p[2] = c.b;
      break;
    case TextureFormat::Alpha8:
      p[0] = c.a;
      break;
  }
}

bool Texture::SetPixels32(const std::vector<Color32>& px) {
  if (renderTarget_ || px.size() != static_cast<size_t>(width_) * height_) return false;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) SetPixel(x, y, px[static_cast<size_t>(y) * width_ + x]);
  return true;
}

PixelBuffer Texture::GetPixelBuffer() const {
  EnsureCpuPixels();
  PixelBuffer pb;
  pb.width = width_;
  pb.height = height_;
  pb.channels = channels();
  pb.data = pixels_;
  return pb;
}

// The checks come before the first assignment, so a refused buffer leaves the old picture whole.
// An accepted one marks the texture dirty itself and needs no Apply.
bool Texture::SetPixelBuffer(PixelBuffer pb) {
  if (renderTarget_ || pb.width <= 0 || pb.height <= 0) return false;
  TextureFormat f;
  switch (pb.channels) {
    case 1:
      f = TextureFormat::Alpha8;
      break;
    case 3:
      f = TextureFormat::RGB8;
      break;
    case 4:
      f = TextureFormat::RGBA8;
      break;
    default:
      return false;
  }
  if (pb.data.size() != ByteCount(pb.width, pb.height, f)) return false;
  width_ = pb.width;
  height_ = pb.height;
  format_ = f;
  pixels_ = std::move(pb.data);
  dirty_ = true;
  return true;
}

void Texture::Apply() {
  if (!renderTarget_) dirty_ = true;
}

bool Texture::LoadImage(std::span<const uint8_t> bytes, std::string* error) {
  if (renderTarget_) return false;
  auto decoded = ImageCodec::Decode(bytes.data(), bytes.size(), error);
  if (!decoded) return false;
  return SetPixelBuffer(std::move(*decoded));
}

std::shared_ptr<Texture> Texture::FromImage(std::span<const uint8_t> bytes, bool linear,
                                            bool mipmaps, std::string* error) {
  // The 1 x 1 start only carries the mipmap and linear settings, which LoadImage keeps while it
  // replaces size, format and pixels.
  auto t = std::make_shared<Texture>(1, 1, TextureFormat::RGBA8, mipmaps, linear);
  if (!t->LoadImage(bytes, error)) return nullptr;
  return t;
}

std::vector<uint8_t> Texture::EncodeToPNG() const {
  return ImageCodec::EncodePNG(GetPixelBuffer());
}

std::vector<uint8_t> Texture::EncodeToJPG(int quality) const {
  return ImageCodec::EncodeJPG(GetPixelBuffer(), quality);
}

bool Texture::ReadPixels(const RectInt& source, int destX, int destY) {
  if (renderTarget_) return false;
  RenderTarget* from = RenderTarget::active();
  if (!from) from = RenderTarget::screen();
  if (!from) {
    Log::Error("ReadPixels: no render target to read from");
    return false;
  }
  PixelBuffer src = from->ReadPixels(source);
  if (src.empty()) return false;
  for (int y = 0; y < src.height; ++y)
    for (int x = 0; x < src.width; ++x) {
      const uint8_t* p = src.At(x, y);
      SetPixel(destX + x, destY + y, {p[0], p[1], p[2], p[3]});
    }
  return true;
}

// Sets parameters on whatever is bound to GL_TEXTURE_2D, so the caller binds first. Nothing is
// sent while filter and wrap match the values last applied.
void Texture::ApplySampler() {
  int filter = static_cast<int>(filterMode), wrap = static_cast<int>(wrapMode);
  if (filter == appliedFilter_ && wrap == appliedWrap_) return;
  bool mips = mipmaps_ && !renderTarget_;
  GLint mag = filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  GLint min = mag;
  // Mipmap filters need a complete mip chain, so a texture without one gets the plain filter;
  // Trilinear then acts like Bilinear.
  if (mips) {
    min = filterMode == FilterMode::Point      ? GL_NEAREST_MIPMAP_NEAREST
          : filterMode == FilterMode::Bilinear ? GL_LINEAR_MIPMAP_NEAREST
                                               : GL_LINEAR_MIPMAP_LINEAR;
  }
  GLint w = wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
  appliedFilter_ = filter;
  appliedWrap_ = wrap;
}

// Leaves the texture bound to GL_TEXTURE_2D on the active unit as a side effect. Returns 0 without
// a living context.
unsigned Texture::GetNativeTexture() {
  if (!gl::ContextAlive()) return 0;
  if (renderTarget_) {
    unsigned name = renderTarget_->ResolvedColorTexture();
    if (name) {
      glBindTexture(GL_TEXTURE_2D, name);
      ApplySampler();
    }
    return name;
  }
  // A name from an earlier context means nothing in this one, so it is forgotten, not deleted. The
  // new name starts dirty and is filled from pixels_.
  if (glGeneration_ != gl::Generation()) glName_ = 0;
  if (!glName_) {
    glGenTextures(1, &glName_);
    glGeneration_ = gl::Generation();
    dirty_ = true;
  }
  glBindTexture(GL_TEXTURE_2D, glName_);
  if (dirty_ && width_ > 0 && height_ > 0) {
    // A 3 wide Alpha8 row is 3 bytes; with GL's default alignment of 4, every row after the first
    // would be read from the wrong place.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (format_ == TextureFormat::Alpha8) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width_, height_, 0, GL_RED, GL_UNSIGNED_BYTE,
                   pixels_.data());
      // Sampled as white with the byte as alpha, like a glyph or mask.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    } else {
      // RGB goes up as RGBA: sRGB8 alone cannot have its mipmaps generated in GLES 3.0.
      const uint8_t* data = pixels_.data();
      std::vector<uint8_t> expanded;
      if (format_ == TextureFormat::RGB8) {
        size_t n = static_cast<size_t>(width_) * height_;
        expanded.resize(n * 4);
        // Pixel 2 is read from bytes 6 to 8 and written to bytes 8 to 10, with opaque alpha at 11.
        for (size_t i = 0; i < n; ++i) {
          expanded[i * 4] = pixels_[i * 3];
          expanded[i * 4 + 1] = pixels_[i * 3 + 1];
          expanded[i * 4 + 2] = pixels_[i * 3 + 2];
          expanded[i * 4 + 3] = 255;
        }
        data = expanded.data();
      }
      glTexImage2D(GL_TEXTURE_2D, 0, linear_ ? GL_RGBA8 : GL_SRGB8_ALPHA8, width_, height_, 0,
                   GL_RGBA, GL_UNSIGNED_BYTE, data);
    }
    if (mipmaps_) glGenerateMipmap(GL_TEXTURE_2D);
    dirty_ = false;
    // Mipmaps may have been switched on or off since the last upload, and the minifying filter
    // depends on them, so -1 makes ApplySampler send everything again.
    appliedFilter_ = appliedWrap_ = -1;
  }
  ApplySampler();
  return glName_;
}

}  // namespace engine
