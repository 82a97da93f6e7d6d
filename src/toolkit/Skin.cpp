/*
 * Loads skins from their attributes and draws them by state. OnAttribute tries a class's own names
 * and passes the rest to its base; Init then finds the images, so the source attributes must be
 * set before it. For still images Init reads only the size, which is enough for layout. The pixels
 * are decoded at the first drawing and can be released and decoded again, while GIF frames are
 * decoded in Init and kept. Drawing multiplies the painter's opacity and restores it afterwards.
 */
#include "toolkit/Skin.h"

#include "common/Log.h"
#include "toolkit/ResourceCatalogue.h"
#include "toolkit/Values.h"

#include <climits>

#include <QFile>
#include <QImageReader>
#include <QtEndian>

namespace qv7 {
namespace {

// The size of an image without decoding it. Every skin's size is read at start; Qt's reader
// sets up a decoder for each of the fifty images, where a PNG says its size in its first bytes.
QSize ImageSizeOf(const QString& path) {
    static constexpr char kPngStart[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR";
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray head = file.read(24);
        // The length is given because the constant contains zero bytes, where a plain C string
        // would end; the minus 1 leaves out its terminator.
        if (head.size() == 24 && head.startsWith(QByteArray(kPngStart, sizeof kPngStart - 1))) {
            const auto* p = reinterpret_cast<const uchar*>(head.constData());
            // A PNG keeps its width and height as big-endian numbers at offsets 16 and 20, so 24
            // bytes are enough.
            const quint32 width = qFromBigEndian<quint32>(p + 16);
            const quint32 height = qFromBigEndian<quint32>(p + 20);
            // A larger value would not fit QSize's int. Such a file yields an invalid size, which
            // Open refuses.
            if (width > 0 && height > 0 && width <= INT_MAX && height <= INT_MAX) {
                return QSize(static_cast<int>(width), static_cast<int>(height));
            }
            return QSize();
        }
    }
    return QImageReader(path).size();
}

// A skin image as it is drawn, or a null image (logged) when it is not the size it said.
QImage DecodeSkinImage(const QString& name, const QString& path, const QSize& size) {
    QImage image(path);
    // Layout and state rectangles were computed from the size read earlier, so an image of another
    // size would be cut at the wrong places.
    if (image.isNull() || image.size() != size) {
        VQ_LOG("skin image %s (%s) could not be decoded", qPrintable(name), qPrintable(path));
        return QImage();
    }
    // In place: a background is 0.7 MB, and a second copy would outlive it in the heap. And by
    // hand for the two usual formats: Qt converts a large image on threads of its pool, which
    // then stay for half a minute with their stacks and heaps.
    switch (image.format()) {
        case QImage::Format_ARGB32_Premultiplied:
            break;
        case QImage::Format_RGB32:  // opaque: the same bytes
            image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
            break;
        case QImage::Format_ARGB32:
            for (int y = 0; y < image.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    // Scales each colour by its alpha: red 255 at alpha 128 is stored as 128.
                    line[x] = qPremultiply(line[x]);
                }
            }
            image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
            break;
        default:
            image.convertTo(QImage::Format_ARGB32_Premultiplied);
            break;
    }
    return image;
}

}  // namespace

SSkinObj::~SSkinObj() = default;

bool SSkinObj::OnAttribute(const QString& name, const QString& value) {
    if (name == u"name") {
        m_name = value;
        return true;
    }
    if (name == u"alpha") {
        int a = 0;
        if (!ParseInt(value, &a)) {
            return false;
        }
        SetAlpha(a);
        return true;
    }
    // End of the chain: a name that no class knew is reported as not accepted.
    return false;
}

bool SSkinObj::Init(const SResCatalogue&, QString*) {
    return true;
}

double SSkinObj::OpacityFor(int alpha) const {
    // A negative alpha means the skin's own; any other replaces it for this drawing. 128 gives
    // about 0.5.
    return (alpha < 0 ? m_alpha : qBound(0, alpha, 255)) / 255.0;
}

// ---------------------------------------------------------------------------------- imglist

bool SSkinImgList::OnAttribute(const QString& name, const QString& value) {
    if (name == u"src") {
        m_src = value;
        return true;
    }
    if (name == u"states") {
        int n = 0;
        // The count divides the image in StateRect, so zero must not get in.
        if (!ParseInt(value, &n) || n < 1) {
            return false;
        }
        m_states = n;
        return true;
    }
    if (name == u"vertical") {
        m_vertical = ToBool(value);
        return true;
    }
    // Accepted for compatibility with older tables; stretching is all these skins do.
    if (name == u"tile" || name == u"filter" || name == u"autoColorize") {
        return true;
    }
    return SSkinObj::OnAttribute(name, value);
}

// Finds the file and reads its size, dropping any pixels held from an earlier image. False means
// that the name is unknown or the size is unreadable or empty.
bool SSkinImage::Open(const SResCatalogue& res, const QString& src) {
    m_src = src;
    m_path = res.PathOf(src, u"img");
    m_size = m_path.isEmpty() ? QSize() : ImageSizeOf(m_path);
    m_image = QImage();
    m_decoded = false;
    return m_size.isValid() && !m_size.isEmpty();
}

void SSkinImage::Set(const QImage& image) {
    // The empty path marks an image that came from code and cannot be read again, so Release
    // leaves it alone.
    m_path.clear();
    m_image = image;
    m_size = image.size();
    m_decoded = true;
}

const QImage& SSkinImage::Get() const {
    if (!m_decoded) {
        // Set before decoding, so a file that fails is logged once and not tried again at every
        // paint. Only Release or Open allows another attempt.
        m_decoded = true;
        m_image = DecodeSkinImage(m_src, m_path, m_size);
    }
    return m_image;
}

void SSkinImage::Release() {
    // The size stays, so layout keeps working, and the next Get decodes the file again.
    if (!m_path.isEmpty() && m_decoded) {
        m_image = QImage();
        m_decoded = false;
    }
}

bool SSkinImgList::Init(const SResCatalogue& res, QString* why) {
    if (m_src.isEmpty()) {
        *why = QStringLiteral("no src");
        return false;
    }
    if (!m_image.Open(res, m_src)) {
        *why = QStringLiteral("image %1 not found").arg(m_src);
        return false;
    }
    const int length = m_vertical ? ImageSize().height() : ImageSize().width();
    // With fewer pixels than states the integer division in StateRect would give empty rectangles,
    // such as 3 / 4 = 0.
    if (length < m_states) {
        *why = QStringLiteral("image %1 is smaller than its %2 states").arg(m_src).arg(m_states);
        return false;
    }
    return true;
}

void SSkinImgList::SetImage(const QImage& image, int states) {
    // Brings the image to the same format as decoded files, without a conversion when it already
    // has it.
    m_image.Set(image.format() == QImage::Format_ARGB32_Premultiplied
                    ? image
                    : image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    m_states = qMax(1, states);
}

void SSkinImgList::ReleaseDecoded() {
    m_image.Release();
}

QRect SSkinImgList::StateRect(int state) const {
    // An image 92 wide with 3 states has states of 30: state 1 starts at 30, and the last 2
    // columns are not used. A state out of range takes the nearest one, so 7 shows state 2.
    const int s = qBound(0, state, m_states - 1);
    const QSize size = ImageSize();
    if (m_vertical) {
        const int h = size.height() / m_states;
        return QRect(0, s * h, size.width(), h);
    }
    const int w = size.width() / m_states;
    return QRect(s * w, 0, w, size.height());
}

QSize SSkinImgList::GetSkinSize() const {
    return StateRect(0).size();
}

void SSkinImgList::Draw(QPainter& p, const QRect& rc, int state, int alpha) const {
    // Image() may decode the file here, at the first drawing. A failed decode leaves a null image
    // and nothing is drawn.
    if (rc.isEmpty() || Image().isNull()) {
        return;
    }
    const double old = p.opacity();
    p.setOpacity(old * OpacityFor(alpha));
    p.drawImage(rc, Image(), StateRect(state));
    p.setOpacity(old);
}

// --------------------------------------------------------------------------------- imgframe

bool SSkinImgFrame::OnAttribute(const QString& name, const QString& value) {
    int v = 0;
    if (name == u"margin") {
        return ParseEdges(value, &m_margins);
    }
    if (name == u"left" || name == u"top" || name == u"right" || name == u"bottom" ||
        name == u"margin-x" || name == u"margin-y") {
        if (!ParseLength(value, &v) || v < 0) {
            return false;
        }
        // The combined names set two sides at once, so when they are mixed with single sides the
        // later attribute wins.
        if (name == u"left" || name == u"margin-x") {
            m_margins.setLeft(v);
        }
        if (name == u"right" || name == u"margin-x") {
            m_margins.setRight(v);
        }
        if (name == u"top" || name == u"margin-y") {
            m_margins.setTop(v);
        }
        if (name == u"bottom" || name == u"margin-y") {
            m_margins.setBottom(v);
        }
        return true;
    }
    return SSkinImgList::OnAttribute(name, value);
}

void SSkinImgFrame::Draw(QPainter& p, const QRect& rc, int state, int alpha) const {
    if (rc.isEmpty() || Image().isNull()) {
        return;
    }
    const double old = p.opacity();
    p.setOpacity(old * OpacityFor(alpha));
    // Unlike the plain image list, the margins keep their size while the middle stretches.
    DrawNinePatch(p, Image(), StateRect(state), m_margins, rc);
    p.setOpacity(old);
}

namespace {

// Splits `total` into a start edge, a middle and an end edge, shrinking both edges in proportion
// when they do not fit.
void FitEdges(int total, int a, int b, int* outA, int* outB) {
    // Example: edges 12 and 8 in a total of 10 become 6 and 4. The end edge takes what is left, so
    // rounding loses no pixel.
    a = qMax(0, a);
    b = qMax(0, b);
    if (a + b <= total) {
        *outA = a;
        *outB = b;
        return;
    }
    // Both edges can be zero here only when the total is negative; the division below needs a sum
    // above zero.
    if (a + b == 0) {
        *outA = *outB = 0;
        return;
    }
    *outA = static_cast<int>(static_cast<long long>(total) * a / (a + b));
    *outB = total - *outA;
}

}  // namespace

void DrawNinePatch(QPainter& p, const QImage& image, const QRect& src, const QMargins& m,
                   const QRect& dst) {
    if (src.isEmpty() || dst.isEmpty()) {
        return;
    }
    int sl = 0, sr = 0, st = 0, sb = 0;
    // The margins are fitted to the source first and the result to the target. Corners therefore
    // keep their pixel size where there is room and shrink only when the target is too small.
    FitEdges(src.width(), m.left(), m.right(), &sl, &sr);
    FitEdges(src.height(), m.top(), m.bottom(), &st, &sb);
    int dl = 0, dr = 0, dt = 0, db = 0;
    FitEdges(dst.width(), sl, sr, &dl, &dr);
    FitEdges(dst.height(), st, sb, &dt, &db);
    // Four cut positions on each axis bound three columns and three rows. A source 30 wide with
    // margins of 10, drawn 100 wide, maps columns 10, 10, 10 to 10, 80, 10. Neighbouring cells
    // share a cut, so there are no gaps.
    const int xs[4] = {src.x(), src.x() + sl, src.x() + src.width() - sr, src.x() + src.width()};
    const int ys[4] = {src.y(), src.y() + st, src.y() + src.height() - sb, src.y() + src.height()};
    const int xd[4] = {dst.x(), dst.x() + dl, dst.x() + dst.width() - dr, dst.x() + dst.width()};
    const int yd[4] = {dst.y(), dst.y() + dt, dst.y() + dst.height() - db, dst.y() + dst.height()};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            const QRect s(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]);
            const QRect d(xd[i], yd[j], xd[i + 1] - xd[i], yd[j + 1] - yd[j]);
            // A zero margin, or edges that use up the whole length, leaves empty cells.
            if (!s.isEmpty() && !d.isEmpty()) {
                p.drawImage(d, image, s);
            }
        }
    }
}

// -------------------------------------------------------------------------------- scrollbar

bool SSkinScrollbar::OnAttribute(const QString& name, const QString& value) {
    if (name == u"hsrc") {
        m_hsrc = value;
        return true;
    }
    return SSkinImgFrame::OnAttribute(name, value);
}

bool SSkinScrollbar::Init(const SResCatalogue& res, QString* why) {
    if (!SSkinImgList::Init(res, why)) {
        return false;
    }
    // The horizontal image is optional, but one that is named must open.
    if (!m_hsrc.isEmpty() && !m_hImage.Open(res, m_hsrc)) {
        *why = QStringLiteral("image %1 not found").arg(m_hsrc);
        return false;
    }
    return true;
}

QRect SSkinScrollbar::PartRect(const QImage& image, Part part, int state) const {
    const int s = qBound(0, state, m_states - 1);
    const int w = image.width() / m_states;
    // The rail is the upper half of each state and the thumb the lower. With an odd height the
    // thumb gets the extra row: 21 splits into 10 and 11.
    const int half = image.height() / 2;
    return part == kRail ? QRect(s * w, 0, w, half) : QRect(s * w, half, w, image.height() - half);
}

bool SSkinScrollbar::DrawPart(QPainter& p, const QRect& rc, Part part, int state, bool vertical,
                              int alpha) const {
    const QImage& image = vertical ? Image() : m_hImage.Get();
    // False tells the caller that nothing was painted, as for a horizontal bar without its own
    // image. The scroll bar widget then uses plain colours.
    if (image.isNull()) {
        return false;
    }
    const double old = p.opacity();
    p.setOpacity(old * OpacityFor(alpha));
    DrawNinePatch(p, image, PartRect(image, part, state), m_margins, rc);
    p.setOpacity(old);
    return true;
}

void SSkinScrollbar::Draw(QPainter& p, const QRect& rc, int state, int alpha) const {
    // As an ordinary skin it paints only the rail and takes the direction from the shape; a square
    // counts as vertical.
    DrawPart(p, rc, kRail, state, rc.height() >= rc.width(), alpha);
}

int SSkinScrollbar::BarSize(bool vertical) const {
    // The states lie side by side, so a vertical image 36 wide with 3 states gives a bar of 12. A
    // horizontal bar is half its image's height, since rail and thumb are stacked. Zero means no
    // image and lets the widget use its fallback.
    if (vertical) {
        return ImageSize().isEmpty() ? 0 : ImageSize().width() / m_states;
    }
    return m_hImage.Size().isEmpty() ? 0 : m_hImage.Size().height() / 2;
}

int SSkinScrollbar::MinThumbLength(bool vertical) const {
    // Room for both fixed edges, so the nine-patch need not shrink the thumb's ends, and at least
    // 4 pixels without margins.
    return qMax(
        4, vertical ? m_margins.top() + m_margins.bottom() : m_margins.left() + m_margins.right());
}

// ------------------------------------------------------------------------------- animation

void SSkinAni::Draw(QPainter& p, const QRect& rc, int state, int alpha) const {
    if (m_frames.empty() || rc.isEmpty()) {
        return;
    }
    // For an animation the state is the frame number, held at the last frame when it is too large.
    const int f = qBound(0, state, static_cast<int>(m_frames.size()) - 1);
    const double old = p.opacity();
    p.setOpacity(old * OpacityFor(alpha));
    p.drawImage(rc, m_frames[static_cast<size_t>(f)]);
    p.setOpacity(old);
}

QSize SSkinAni::GetSkinSize() const {
    // The first frame's size stands for the whole animation.
    return m_frames.empty() ? QSize() : m_frames[0].size();
}

int SSkinAni::FrameDelay(int frame) const {
    if (m_delays.empty()) {
        return 100;
    }
    const int f = qBound(0, frame, static_cast<int>(m_delays.size()) - 1);
    return m_delays[static_cast<size_t>(f)];
}

bool SSkinGif::OnAttribute(const QString& name, const QString& value) {
    if (name == u"src") {
        m_src = value;
        return true;
    }
    return SSkinAni::OnAttribute(name, value);
}

bool SSkinGif::Init(const SResCatalogue& res, QString* why) {
    const QString path = res.PathOf(m_src, u"img");
    if (path.isEmpty()) {
        *why = QStringLiteral("image %1 not found").arg(m_src);
        return false;
    }
    QImageReader reader(path);
    // Frames and delays are filled in pairs, so both are emptied to let a second Init start
    // afresh.
    m_frames.clear();
    m_delays.clear();
    // A bound on frames keeps a broken file from eating memory.
    while (m_frames.size() < 1000) {
        const QImage frame = reader.read();
        if (frame.isNull()) {
            break;
        }
        m_frames.push_back(frame.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        // Browsers treat delays under 20 ms as 100 ms; so do we.
        const int delay = reader.nextImageDelay();
        m_delays.push_back(delay < 20 ? 100 : delay);
        // A still image needs only one pass.
        if (!reader.supportsAnimation() || reader.imageCount() == 1) {
            break;
        }
    }
    // A file that breaks off later keeps the frames read so far; only one without a first frame
    // fails.
    if (m_frames.empty()) {
        *why = QStringLiteral("image %1 cannot be decoded").arg(m_src);
        return false;
    }
    return true;
}

}  // namespace qv7
