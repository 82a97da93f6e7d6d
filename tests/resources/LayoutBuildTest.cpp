// Every layout of the program built with the toolkit, offscreen: the windows get their sizes,
// every named control is found with the id of the named-id table, the English table translates
// the tab titles, every menu loads, and nothing in the resources is reported as not understood.
#include "common/Log.h"
#include "resources/ResourceDocs.h"
#include "toolkit/Application.h"
#include "toolkit/HostWnd.h"
#include "toolkit/Menu.h"
#include "toolkit/Progress.h"
#include "toolkit/TabCtrl.h"
#include "toolkit/Window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QWidget>

namespace qv7::test {
namespace {

void CaptureLine(const char* line, void* context) {
    static_cast<std::vector<std::string>*>(context)->emplace_back(line);
}

class LayoutBuildTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetLogCallback(CaptureLine, &lines_);
        app_ = std::make_unique<SApplication>();
        // The volume slider's own class comes with the controls library; the toolkit slider
        // stands in for it here.
        app_->Factory().Register<SSliderBar>(QStringLiteral("vqslider"),
                                             QStringLiteral("sliderbar"));
        std::vector<SNamedIdRecord> records;
        for (const NamedId& entry : NamedIds()) {
            records.push_back(MakeNamedIdRecord(QString::fromLatin1(entry.name), entry.id));
        }
        app_->InitIdMap(records.data(), static_cast<int>(records.size()));
        ASSERT_TRUE(app_->LoadUiDef(QStringLiteral("uidef:xml_init")));
        ASSERT_TRUE(app_->InstallTranslator(QStringLiteral("translator:en")));
    }
    void TearDown() override {
        app_.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetLogCallback(nullptr, nullptr);
    }

    // Log lines other than the expected ones: moodItemLayout, which the effect panel reads from
    // the layout itself; and the thumb of the slider class cls_slider3 that the transfer dialog's
    // plain progress bar uses.
    std::string UnexpectedLines() const {
        std::string out;
        for (const std::string& line : lines_) {
            if (line.find("moodItemLayout") == std::string::npos &&
                line.find("thumbSkin=\"image_slider_thumb_png\" of <progress>") ==
                    std::string::npos) {
                out += line + "\n";
            }
        }
        return out;
    }

    std::vector<std::string> lines_;
    std::unique_ptr<SApplication> app_;
};

// With QV7_LAYOUT_SHOTS=DIR the windows are also saved there as PNG files, to look at.
void SaveShot(QWidget* widget, const char* name) {
    const QString dir = qEnvironmentVariable("QV7_LAYOUT_SHOTS");
    if (dir.isEmpty()) {
        return;
    }
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_TRUE(image.save(dir + QLatin1Char('/') + QString::fromLatin1(name) + ".png"));
}

struct BuildCase {
    const char* layout;
    int width, height;  // 0: sized by its content
};

TEST_F(LayoutBuildTest, EveryLayoutBuildsWithItsSizeAndNamedControls) {
    const BuildCase cases[] = {
        {"XML_MAINWND_CHINSES", 427, 446}, {"XML_MAINWND_ENGLISH", 427, 446},
        {"XML_INPUTDLG", 340, 145},        {"XML_HOTKEYDLG", 340, 146},
        {"XML_MSGBOX", 350, 150},          {"XML_TOOLTIP", 0, 0},
        {"XML_SENDDATA", 352, 152},        {"XML_ABOUT", 340, 190},
        {"XML_VOLUMEDLG", 340, 145},
    };
    for (const BuildCase& c : cases) {
        SCOPED_TRACE(c.layout);
        lines_.clear();
        SHostWnd host(QStringLiteral("LAYOUT:") + QString::fromLatin1(c.layout));
        ASSERT_TRUE(host.Create());
        ASSERT_TRUE(host.Widget());
        if (c.width > 0) {
            EXPECT_EQ(host.Widget()->size(), QSize(c.width, c.height));
        }
        for (const NamedId& entry : NamedIds()) {
            for (const char* layout : entry.layouts) {
                if (std::string(layout) != c.layout) {
                    continue;
                }
                const SWindow* control = host.FindChildByName(QString::fromLatin1(entry.name));
                ASSERT_TRUE(control) << entry.name;
                EXPECT_EQ(control->GetID(), entry.id) << entry.name;
            }
        }
        EXPECT_EQ(UnexpectedLines(), "");
        SaveShot(host.Widget(), c.layout);
        host.DestroyWindow();
    }
}

TEST_F(LayoutBuildTest, MainWindowShowsEnglishTabTitlesAndItsParts) {
    SHostWnd host(QStringLiteral("LAYOUT:XML_MAINWND_ENGLISH"));
    ASSERT_TRUE(host.Create());
    const auto* tabs = host.FindChildByName2<STabCtrl>(QStringLiteral("moodwndtab"));
    ASSERT_TRUE(tabs);
    const QStringList titles = {"Host", "MC", "Humor", "Human", "Living", "Custom"};
    ASSERT_EQ(tabs->GetItemCount(), titles.size());
    for (int i = 0; i < titles.size(); ++i) {
        EXPECT_EQ(tabs->GetItem(i)->GetTitle(), titles[i]);
    }
    const SWindow* mainWnd = host.FindChildByName(QStringLiteral("main_wnd"));
    ASSERT_TRUE(mainWnd);
    EXPECT_EQ(mainWnd->size(), QSize(417, 436));
    const SWindow* stop = host.FindChildByName(QStringLiteral("btn_mood_stop"));
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->GetToolTipText(), QStringLiteral("Stop"));
    EXPECT_EQ(stop->size(), QSize(26, 26));  // one state of its skin
    host.DestroyWindow();
}

// Every menu loads without a complaint, and a custom effect's two items land after the last item
// at the positions the panel inserts them.
TEST_F(LayoutBuildTest, EveryMenuLoadsAndTakesTheCustomEffectItems) {
    for (const std::string& name : MenuNames()) {
        SCOPED_TRACE(name);
        lines_.clear();
        SMenu menu;
        ASSERT_TRUE(menu.LoadMenu(QStringLiteral("smenu:") + QString::fromStdString(name)));
        EXPECT_GT(menu.GetMenuItemCount(), 0);
        EXPECT_EQ(UnexpectedLines(), "");
        menu.Menu()->adjustSize();
        SaveShot(menu.Menu(), name.c_str());
    }
    const std::pair<const char*, int> menus[] = {{"menu_mood_hotkey", 2}, {"menu_mood_hotkey2", 3}};
    for (const auto& [name, first] : menus) {
        SMenu menu;
        ASSERT_TRUE(menu.LoadMenu(QString::fromLatin1(name)));
        ASSERT_EQ(menu.GetMenuItemCount(), first) << name;
        ASSERT_TRUE(menu.InsertMenu(first, mf::kByPosition, 5230, QStringLiteral("重命名")));
        ASSERT_TRUE(menu.InsertMenu(first + 1, mf::kByPosition, 5231, QStringLiteral("删除文件")));
        EXPECT_EQ(menu.GetMenuItemID(first), 5230) << name;
        EXPECT_EQ(menu.GetMenuItemID(first + 1), 5231) << name;
        EXPECT_EQ(menu.GetMenuItemID(0), -1) << name << ": the load sub-menu comes first";
    }
}

}  // namespace
}  // namespace qv7::test
