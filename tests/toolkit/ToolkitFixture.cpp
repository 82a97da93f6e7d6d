/*
 * Builds and takes down the surroundings of a toolkit test. Set-up paints small images with known
 * pixel values into a temporary folder, routes log lines into a vector of the fixture and creates
 * the application over two resource roots, the fixtures folder and the painted images. Tear-down
 * goes the other way: the application first, then the windows waiting for deletion, then the log
 * callback. In between, a test searches or joins the captured lines and can render a widget into
 * an image to compare its pixels.
 */
#include "ToolkitFixture.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QWidget>

namespace qv7::test {
namespace {

// The context is the fixture's m_lines, handed over in SetUp. The text is copied into a
// std::string, so the pointer is needed only during the call.
void CaptureLine(const char* line, void* context) {
    static_cast<std::vector<std::string>*>(context)->emplace_back(line);
}

void WriteImages(const QString& root) {
    QDir(root).mkpath(QStringLiteral("img"));
    QDir(root).mkpath(QStringLiteral("icon/ICON_TEST"));
    const QString img = root + QStringLiteral("/img/");
    // 30 x 10: three solid cells.
    QImage states(30, 10, QImage::Format_ARGB32);
    for (int s = 0; s < 3; ++s) {
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                states.setPixel(s * 10 + x, y, kStateColors[s]);
            }
        }
    }
    states.save(img + QStringLiteral("states.png"));
    // 12 x 12 frame: 3-pixel black edges, white centre, one red pixel in the top-left corner.
    QImage frame(12, 12, QImage::Format_ARGB32);
    // The fill has to come first: the loops whiten only 3 to 8, which leaves 0 to 2 and 9 to 11
    // black on both axes.
    frame.fill(Qt::black);
    for (int y = 3; y < 9; ++y) {
        for (int x = 3; x < 9; ++x) {
            frame.setPixel(x, y, qRgb(255, 255, 255));
        }
    }
    frame.setPixel(0, 0, qRgb(255, 0, 0));
    frame.save(img + QStringLiteral("frame.png"));
    // Scroll bar: 3 cells of 6 x 20, rail (upper half) grey, thumb (lower half) per state.
    QImage bar(18, 20, QImage::Format_ARGB32);
    for (int s = 0; s < 3; ++s) {
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 6; ++x) {
                // For s = 1 this paints x 6 to 11: grey at y 0 to 9 and green at y 10 to 19.
                bar.setPixel(s * 6 + x, y, y < 10 ? qRgb(128, 128, 128) : kStateColors[s]);
            }
        }
    }
    bar.save(img + QStringLiteral("scrollbar.png"));
    // Horizontal: 3 cells of 20 x 12, rail in the upper 6 rows, thumb in the lower 6.
    QImage hbar(60, 12, QImage::Format_ARGB32);
    for (int s = 0; s < 3; ++s) {
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 20; ++x) {
                hbar.setPixel(s * 20 + x, y, y < 6 ? qRgb(128, 128, 128) : kStateColors[s]);
            }
        }
    }
    hbar.save(img + QStringLiteral("hscrollbar.png"));
    QImage thumb(60, 15, QImage::Format_ARGB32);
    thumb.fill(qRgb(200, 200, 200));
    thumb.save(img + QStringLiteral("thumb.png"));
    QImage check(192, 12, QImage::Format_ARGB32);
    for (int s = 0; s < 8; ++s) {
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 24; ++x) {
                // The red value tells the cells apart: cell 3 covers x 72 to 95 with red 90, and
                // the last one has 210.
                check.setPixel(s * 24 + x, y, qRgb(s * 30, 0, 0));
            }
        }
    }
    check.save(img + QStringLiteral("check8.png"));
    for (const int size : {16, 32, 48}) {
        QImage icon(size, size, QImage::Format_ARGB32);
        // The grey level equals the size, so one pixel tells which of the three files was loaded.
        icon.fill(qRgb(size, size, size));
        icon.save(root + QStringLiteral("/icon/ICON_TEST/%1.png").arg(size));
    }
}

}  // namespace

QString ToolkitTest::FixturesDir() {
    return qEnvironmentVariable("QV7_SOURCE_DIR") + QStringLiteral("/tests/toolkit/fixtures");
}

void ToolkitTest::SetUp() {
    ASSERT_TRUE(m_images.isValid());
    WriteImages(m_images.path());
    // Registered before the application is built, so that lines logged by its constructor are
    // captured too.
    SetLogCallback(CaptureLine, &m_lines);
    m_app = std::make_unique<SApplication>(QStringList{FixturesDir(), m_images.path()});
}

void ToolkitTest::TearDown() {
    m_app.reset();
    // Windows destroyed with deleteLater go now, while the test's objects are still around.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The callback holds a pointer to m_lines, so it must be gone before the fixture is. It goes
    // last so that lines logged during the clean-up above still have a place to go.
    SetLogCallback(nullptr, nullptr);
}

void ToolkitTest::LoadUiDef() {
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(m_app->LoadUiDef(QStringLiteral("uidef:xml_init")));
}

// The pieces may stand in any order but must all be in one line. An empty list matches as soon as
// one line exists.
bool ToolkitTest::Logged(std::initializer_list<const char*> pieces) const {
    for (const std::string& line : m_lines) {
        bool all = true;
        for (const char* p : pieces) {
            all = all && line.find(p) != std::string::npos;
        }
        if (all) {
            return true;
        }
    }
    return false;
}

std::string ToolkitTest::LogText() const {
    std::string out;
    for (const std::string& l : m_lines) {
        out += l;
        out += '\n';
    }
    return out;
}

QImage Render(QWidget* widget) {
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels. As DrawChildren alone leaves out the window background,
    // whatever no widget paints stays transparent.
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

}  // namespace qv7::test
