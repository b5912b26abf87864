// The settings record: byte for byte the 449-byte settings block, with accessors for its bit
// fields. Keys in the browser and the viewers change it in memory; only the options screen
// saves it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qv {

class Settings {
  public:
    static constexpr size_t kBytes = 449;
    static constexpr size_t kMaskSlots = 13;
    static constexpr size_t kMaskSlotBytes = 10;
    static constexpr size_t kIncludeOffset = 6;
    static constexpr size_t kExcludeOffset = 136;
    static constexpr size_t kTempDirectoryOffset = 266;
    static constexpr size_t kPkzipOffset = 327;
    static constexpr size_t kPkunzipOffset = 388;
    static constexpr size_t kPathBytes = 61;

    Settings() { setDefaults(); }
    // The block as it is created on first start.
    void setDefaults();
    // Byte 2 reset to 0 and the magic checked, as after reading a block.
    bool acceptLoaded();

    std::array<uint8_t, kBytes>& bytes() { return b_; }
    const std::array<uint8_t, kBytes>& bytes() const { return b_; }

    int sortMode() const { return b_[3] & 3; }
    void setSortMode(int v) { b_[3] = static_cast<uint8_t>((b_[3] & ~3) | (v & 3)); }
    int colorType() const { return (b_[3] >> 2) & 3; }
    void setColorType(int v) { setBits(3, 2, 2, v); }
    bool iceColor() const { return b_[3] & 0x10; }
    void setIceColor(bool on) { setBits(3, 4, 1, on); }
    bool smoothScroll() const { return b_[3] & 0x20; }
    void setSmoothScroll(bool on) { setBits(3, 5, 1, on); }
    bool autoScroll() const { return b_[3] & 0x40; }
    void setAutoScroll(bool on) { setBits(3, 6, 1, on); }
    bool browserFont() const { return b_[3] & 0x80; }
    void setBrowserFont(bool on) { setBits(3, 7, 1, on); }
    bool lowerCaseNames() const { return b_[4] & 1; }
    void setLowerCaseNames(bool on) { setBits(4, 0, 1, on); }
    int resolution() const { return (b_[4] >> 1) & 15; }
    void setResolution(int v) { setBits(4, 1, 4, v); }
    int fontIndex() const { return ((b_[4] | (b_[5] << 8)) >> 5) & 15; }
    void setFontIndex(int v);
    int baudIndex() const { return (b_[5] >> 1) & 15; }
    void setBaudIndex(int v) { setBits(5, 1, 4, v); }
    bool animation() const { return b_[5] & 0x20; }
    void setAnimation(bool on) { setBits(5, 5, 1, on); }
    bool bouncing() const { return b_[5] & 0x40; }
    void setBouncing(bool on) { setBits(5, 6, 1, on); }

    // Mask slots 0-12: NUL-terminated, at most 9 characters.
    std::string includeMask(int slot) const {
        return cString(kIncludeOffset + slot * kMaskSlotBytes, kMaskSlotBytes);
    }
    std::string excludeMask(int slot) const {
        return cString(kExcludeOffset + slot * kMaskSlotBytes, kMaskSlotBytes);
    }
    // Stores at most 9 characters and the NUL; nothing spills into the next slot.
    void setIncludeMask(int slot, const std::string& mask) {
        putCString(kIncludeOffset + slot * kMaskSlotBytes, kMaskSlotBytes, mask);
    }
    void setExcludeMask(int slot, const std::string& mask) {
        putCString(kExcludeOffset + slot * kMaskSlotBytes, kMaskSlotBytes, mask);
    }
    std::string tempDirectory() const { return cString(kTempDirectoryOffset, kPathBytes); }
    std::string pkzipPath() const { return cString(kPkzipOffset, kPathBytes); }
    std::string pkunzipPath() const { return cString(kPkunzipOffset, kPathBytes); }
    void setTempDirectory(const std::string& s) { putCString(kTempDirectoryOffset, kPathBytes, s); }
    void setPkzipPath(const std::string& s) { putCString(kPkzipOffset, kPathBytes, s); }
    void setPkunzipPath(const std::string& s) { putCString(kPkunzipOffset, kPathBytes, s); }

  private:
    void setBits(size_t byte, int shift, int width, int value);
    std::string cString(size_t offset, size_t width) const;
    void putCString(size_t offset, size_t width, const std::string& s);

    std::array<uint8_t, kBytes> b_{};
};

}  // namespace qv
