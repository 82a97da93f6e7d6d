// Shared set-up of the toolkit tests: a QApplication (offscreen), an SApplication over the XML
// fixtures of this folder plus images drawn at start into a temporary folder, and the log lines
// written while a test runs.
#pragma once

#include "common/Log.h"
#include "toolkit/Application.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << "QRect(" << r.x() << "," << r.y() << " " << r.width() << "x" << r.height() << ")";
}
inline void PrintTo(const QSize& s, std::ostream* os) {
    *os << "QSize(" << s.width() << "x" << s.height() << ")";
}
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace qv7::test {

// Cell colours of the "states" image: state 0 red, 1 green, 2 blue.
inline const QRgb kStateColors[3] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};

class ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // True when a log line written since SetUp contains every one of the pieces.
    bool Logged(std::initializer_list<const char*> pieces) const;
    int LogCount() const { return static_cast<int>(m_lines.size()); }
    void ClearLog() { m_lines.clear(); }
    std::string LogText() const;

    SApplication& App() { return *m_app; }
    // Loads the fixtures' UI definition (skins, strings, colours, classes).
    void LoadUiDef();
    static QString FixturesDir();

    QTemporaryDir m_images;
    std::unique_ptr<SApplication> m_app;
    std::vector<std::string> m_lines;
};

// Renders a widget (and its children) into an image of its size.
QImage Render(class QWidget* widget);

}  // namespace qv7::test
