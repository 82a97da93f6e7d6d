// The small popup that shows a line of text near a screen point: the slider's value tip.
//
// One instance is shared by the whole process and held by reference count: users take it with
// Acquire() and give it back with Release(); the last release destroys it, and a later Acquire()
// makes a new one. The popup never takes the keyboard focus or activates itself, so the window
// the user works in keeps both. UI thread only (the count is atomic because it is shared by all
// users, as the callers expect, not because other threads may touch the window).
#pragma once

#include <atomic>

#include <QFont>
#include <QString>
#include <QWidget>

class SSimpleToolTip : public QWidget {
    Q_OBJECT

public:
    // The shared instance, constructed (without its native window) when there is none.
    static SSimpleToolTip* Instance();

    // Takes a reference to the shared instance; the first reference creates its native window
    // and font. Never null; if the window cannot be created the tip stays usable but invisible.
    static SSimpleToolTip* Acquire();
    // Gives a reference back; the last one destroys the window and the object and forgets the
    // shared instance. The pointer must not be used afterwards.
    void Release();

    // Creates the native popup and the tip's font. False when the window cannot be created (no
    // font is made then).
    bool Create();

    // Stores `text` and, when it is not null, moves the tip's top-left corner to `screenPos` and
    // shows it (an empty text moves the tip without showing or resizing it). A null text hides the
    // tip and empties the text.
    void ShowTipAt(const QString& text, QPoint screenPos);

    // false: hides the tip and empties its text. true: sizes the tip to its word-wrapped text,
    // keeps it inside the work area of its screen and shows it on top; nothing when the text is
    // empty.
    void ShowTip(bool show);

    const QString& Text() const { return m_text; }
    int RefCount() const { return m_nRef.load(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SSimpleToolTip();
    ~SSimpleToolTip() override;

    QString m_text;
    QFont m_font;
    bool m_created = false;
    std::atomic<int> m_nRef{0};
};
