// PNG files of the generator's pictures: 8-bit RGBA, nothing but IHDR, IDAT and IEND, so that the
// bytes depend on the pixels alone (no time stamp, gamma or text chunk).
#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace qv7::imagegen {

// `rgba` holds width x height pixels of 4 bytes, rows top to bottom. Returns an empty array when
// the sizes do not match the data.
QByteArray EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace qv7::imagegen
