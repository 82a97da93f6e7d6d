/*
 * Turns a block of RGBA pixels into the bytes of a PNG in memory. EncodePng checks the size, then
 * writes the signature and the chunks in the order PNG requires. FilterRow prepares the rows one
 * by one, and the joined result is compressed in a single pass. AppendChunk frames each chunk with
 * its length and checksum.
 */
#include "imagegen/PngEncoder.h"

#include <array>
#include <cstdlib>

namespace qv7::imagegen {
namespace {

std::uint32_t Crc32(const QByteArray& data) {
    // Built on the first call and then reused: entry n is the CRC remainder of the single byte n,
    // so the loop below takes a whole byte per step instead of eight bits.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char ch : data) {
        crc = table[(crc ^ static_cast<std::uint8_t>(ch)) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

void AppendBigEndian(QByteArray& out, std::uint32_t v) {
    out.append(static_cast<char>(v >> 24));
    out.append(static_cast<char>(v >> 16));
    out.append(static_cast<char>(v >> 8));
    out.append(static_cast<char>(v));
}

// The length counts the body alone while the checksum covers type and body, which is why those two
// are joined in typed first.
void AppendChunk(QByteArray& out, const char* type, const QByteArray& body) {
    AppendBigEndian(out, static_cast<std::uint32_t>(body.size()));
    QByteArray typed(type, 4);
    typed.append(body);
    out.append(typed);
    AppendBigEndian(out, Crc32(typed));
}

// Picks the neighbour nearest to a + b - c: for a = 10, b = 20, c = 15 the estimate is 15, so c
// wins. Decoders repeat this choice, so ties must keep the order a, b, c.
int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) {
        return a;
    }
    return pb <= pc ? b : c;
}

// One scan line with the filter that gives the smallest sum of absolute (signed) bytes, the
// usual heuristic; ties go to the lower filter number so that the choice is fixed.
QByteArray FilterRow(const std::uint8_t* row, const std::uint8_t* above, int bytes) {
    QByteArray best;
    long bestSum = -1;
    for (int filter = 0; filter < 5; ++filter) {
        QByteArray line(bytes + 1, '\0');
        line[0] = static_cast<char>(filter);
        long sum = 0;
        for (int i = 0; i < bytes; ++i) {
            const int a = i >= 4 ? row[i - 4] : 0;
            const int b = above ? above[i] : 0;
            const int c = (i >= 4 && above) ? above[i - 4] : 0;
            int predicted = 0;
            switch (filter) {
                case 1:
                    predicted = a;
                    break;
                case 2:
                    predicted = b;
                    break;
                case 3:
                    predicted = (a + b) / 2;
                    break;
                case 4:
                    predicted = Paeth(a, b, c);
                    break;
                default:
                    break;
            }
            // The difference wraps modulo 256 and the decoder's addition wraps it back: 5 - 10 is
            // stored as 251, which counts as 5 in the sum.
            const auto value = static_cast<std::uint8_t>(row[i] - predicted);
            line[i + 1] = static_cast<char>(value);
            sum += value < 128 ? value : 256 - value;
        }
        if (bestSum < 0 || sum < bestSum) {
            bestSum = sum;
            best = line;
        }
    }
    return best;
}

}  // namespace

QByteArray EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
    // The sign tests come first because a negative size cast to size_t would become huge.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return {};
    }
    QByteArray out("\x89PNG\r\n\x1a\n", 8);

    QByteArray header;
    AppendBigEndian(header, static_cast<std::uint32_t>(width));
    AppendBigEndian(header, static_cast<std::uint32_t>(height));
    header.append(static_cast<char>(8));  // bits per channel
    header.append(static_cast<char>(6));  // RGBA
    header.append(3, '\0');               // deflate, adaptive filtering, no interlace
    AppendChunk(out, "IHDR", header);

    const int stride = width * 4;
    QByteArray raw;
    raw.reserve((stride + 1) * height);
    for (int y = 0; y < height; ++y) {
        // Filters predict from unfiltered pixels, so the row above is taken from rgba and not from
        // raw; the first row has none, and FilterRow reads it as zeros.
        const std::uint8_t* row = rgba.data() + static_cast<std::size_t>(y) * stride;
        raw.append(FilterRow(row, y > 0 ? row - stride : nullptr, stride));
    }
    // qCompress is a zlib stream behind a 4-byte length that PNG does not want.
    AppendChunk(out, "IDAT", qCompress(raw, 9).mid(4));
    AppendChunk(out, "IEND", {});
    return out;
}

}  // namespace qv7::imagegen
