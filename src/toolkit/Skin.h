// Skins: images cut into states and drawn with alpha.
//
// - `imglist`: N equal states side by side (or stacked with vertical="1"), each stretched over
//   the target rectangle.
// - `imgframe`: the same, drawn nine-patch: corners keep their size, edges stretch along, the
//   centre stretches both ways. A target smaller than the edges shrinks them in proportion.
// - `vscrollbar` / `newScrollbar`: scroll bar images (cells of rail over thumb, FORMAT.md).
// - `gif` (kind "skinani"): the frames of an animated image; the state is the frame.
//
// Subclass SSkinObj (or one of these) and register it with SSkinFactory under a kind tag to add
// a kind. UI thread only.
#pragma once

#include <QImage>
#include <QMargins>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

namespace qv7 {

class SResCatalogue;

class SSkinObj {
public:
    virtual ~SSkinObj();

    // One attribute of the skin's element; false when the skin does not know it.
    virtual bool OnAttribute(const QString& name, const QString& value);
    // Runs after the attributes: loads what they name. False (with the reason in `why`) leaves
    // the skin out.
    virtual bool Init(const SResCatalogue& res, QString* why);

    // Draws state `state` (clamped to the states there are) over `rc`. `alpha` -1 uses the
    // skin's own alpha; 0..255 replaces it.
    virtual void Draw(QPainter& p, const QRect& rc, int state, int alpha = -1) const = 0;
    // Size of one state.
    virtual QSize GetSkinSize() const = 0;
    virtual int GetStates() const { return 1; }
    // Lets go of what drawing made (a decoded image) until the skin is drawn again.
    virtual void ReleaseDecoded() {}

    const QString& Name() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    // The kind tag the skin was made from ("imgframe").
    const QString& Kind() const { return m_kind; }
    void SetKind(const QString& kind) { m_kind = kind; }
    int Alpha() const { return m_alpha; }
    void SetAlpha(int alpha) { m_alpha = qBound(0, alpha, 255); }

protected:
    // Painter opacity for `alpha` (-1: the skin's own).
    double OpacityFor(int alpha) const;

private:
    QString m_name;
    QString m_kind;
    int m_alpha = 255;
};

// An image file of a skin: its size read when the skin is set up, its pixels decoded when first
// drawn (most skins of the table, hidden states, other dialogs, the other card's background, are
// not drawn at start) and let go on request. One made in code keeps its pixels.
class SSkinImage {
public:
    // Finds `src` (type IMG by default) and reads its size; false when there is no such image.
    bool Open(const SResCatalogue& res, const QString& src);
    void Set(const QImage& image);
    // Premultiplied ARGB; null when the file would not decode (logged once).
    const QImage& Get() const;
    void Release();
    QSize Size() const { return m_size; }

private:
    QString m_src;
    QString m_path;  // what the image is decoded from
    QSize m_size;
    mutable QImage m_image;
    mutable bool m_decoded = true;
};

class SSkinImgList : public SSkinObj {
public:
    bool OnAttribute(const QString& name, const QString& value) override;
    bool Init(const SResCatalogue& res, QString* why) override;
    void Draw(QPainter& p, const QRect& rc, int state, int alpha = -1) const override;
    QSize GetSkinSize() const override;
    int GetStates() const override { return m_states; }

    // For skins made in code (and tests): the image and its state count.
    void SetImage(const QImage& image, int states);
    // The image, decoded when it is first asked for (SSkinImage).
    const QImage& Image() const { return m_image.Get(); }
    // A skin made from a file decodes it again when next drawn; one made in code keeps its image.
    void ReleaseDecoded() override;
    bool IsVertical() const { return m_vertical; }
    // The source rectangle of one state (clamped).
    QRect StateRect(int state) const;

protected:
    QSize ImageSize() const { return m_image.Size(); }

    QString m_src;
    int m_states = 1;
    bool m_vertical = false;

private:
    SSkinImage m_image;
};

class SSkinImgFrame : public SSkinImgList {
public:
    bool OnAttribute(const QString& name, const QString& value) override;
    void Draw(QPainter& p, const QRect& rc, int state, int alpha = -1) const override;

    void SetMargins(const QMargins& m) { m_margins = m; }
    const QMargins& Margins() const { return m_margins; }

protected:
    QMargins m_margins;
};

// Draws `src` of `image` over `dst` as a nine-patch with edge sizes `m`.
void DrawNinePatch(QPainter& p, const QImage& image, const QRect& src, const QMargins& m,
                   const QRect& dst);

// Base of scroll bar skins (kind "scrollbar"). Each state cell holds the rail in its upper half
// and the thumb in its lower half.
class SSkinScrollbar : public SSkinImgFrame {
public:
    enum Part { kRail = 0, kThumb = 1 };

    bool OnAttribute(const QString& name, const QString& value) override;
    bool Init(const SResCatalogue& res, QString* why) override;
    // Draws the whole rail (state 0).
    void Draw(QPainter& p, const QRect& rc, int state, int alpha = -1) const override;

    // False when the skin has no image for that orientation.
    virtual bool DrawPart(QPainter& p, const QRect& rc, Part part, int state, bool vertical,
                          int alpha = -1) const;
    // Thickness of the bar: a cell's width (vertical), half a cell's height (horizontal);
    // 0 when the skin has no image for that orientation.
    virtual int BarSize(bool vertical) const;
    // The thumb's length along the bar at rest (its image length), at least 2 x the margin.
    int MinThumbLength(bool vertical) const;

    void SetHorizontalImage(const QImage& image) { m_hImage.Set(image); }

protected:
    QRect PartRect(const QImage& image, Part part, int state) const;

    QString m_hsrc;

private:
    SSkinImage m_hImage;
};

class SSkinVScrollbar : public SSkinScrollbar {};

// The vertical image from "src", the horizontal one from "hsrc".
class SSkinNewScrollbar : public SSkinScrollbar {};

// Frames of an animation (kind "skinani"): GetStates() frames, each with a delay.
class SSkinAni : public SSkinObj {
public:
    void Draw(QPainter& p, const QRect& rc, int state, int alpha = -1) const override;
    QSize GetSkinSize() const override;
    int GetStates() const override { return static_cast<int>(m_frames.size()); }
    // Milliseconds the frame stays.
    int FrameDelay(int frame) const;

protected:
    std::vector<QImage> m_frames;
    std::vector<int> m_delays;
};

// A GIF image ("src") as an animation.
class SSkinGif : public SSkinAni {
public:
    bool OnAttribute(const QString& name, const QString& value) override;
    bool Init(const SResCatalogue& res, QString* why) override;

private:
    QString m_src;
};

}  // namespace qv7
