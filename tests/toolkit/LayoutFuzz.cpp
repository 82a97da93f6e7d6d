// Fuzzes the layout builder: any bytes as a layout (built, laid out, painted, translated
// again), and as a skin table, a translator table, a menu and a style block. Nothing may crash,
// hang or overflow.
#include "toolkit/Application.h"
#include "toolkit/HostWnd.h"
#include "toolkit/Menu.h"
#include "toolkit/Translator.h"
#include "toolkit/UiDef.h"
#include "toolkit/Window.h"
#include "toolkit/XmlDoc.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

struct Setup {
    Setup() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        app = new QApplication(argc, argv);
        // The images the fixtures' skin table names, so that skins really draw.
        QDir(images.path()).mkpath(QStringLiteral("img"));
        const struct {
            const char* name;
            int w;
            int h;
        } kImages[] = {{"states", 30, 10},     {"frame", 12, 12}, {"scrollbar", 18, 20},
                       {"hscrollbar", 60, 12}, {"thumb", 60, 15}, {"check8", 192, 12}};
        for (const auto& i : kImages) {
            QImage image(i.w, i.h, QImage::Format_ARGB32);
            image.fill(QColor(200, 100, 50, 180));
            image.save(images.path() + QStringLiteral("/img/%1.png").arg(QLatin1String(i.name)));
        }
        toolkit = new qv7::SApplication(QStringList{QStringLiteral(TK_FIXTURES), images.path()});
        toolkit->LoadUiDef(QStringLiteral("uidef:xml_init"));
        toolkit->InstallTranslator(QStringLiteral("translator:en"));
    }
    QTemporaryDir images;
    int argc = 1;
    char name[5] = "fuzz";
    char* argv[2] = {name, nullptr};
    QApplication* app;
    qv7::SApplication* toolkit;
};

void Exercise(qv7::SWindow* w, int depth) {
    if (depth > 80) {
        return;
    }
    w->GetDesiredSize(-1, -1);
    w->GetDesiredSize(100, -1);
    for (qv7::SWindow* c : w->GetChildWindows()) {
        Exercise(c, depth + 1);
    }
}

}  // namespace

// fontconfig keeps the patterns Qt asks it for in caches of its own, which the leak checker
// cannot tell from leaks.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    qv7::SXmlDoc doc;
    if (!doc.Parse(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)),
                   QStringLiteral("fuzz"))) {
        return 0;
    }
    {
        qv7::SHostWnd host;
        if (host.CreateFromDoc(doc)) {
            host.UpdateLayout();
            if (qv7::SWindow* root = host.GetRoot()) {
                Exercise(root, 0);
                QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                root->render(&image);
                host.SendMessage(qv7::wm::kLanguageChanged);
                root->CreateChildren(QString::fromUtf8(reinterpret_cast<const char*>(data),
                                                       static_cast<qsizetype>(size)));
                host.UpdateLayout();
            }
            host.DestroyWindow();
        }
    }
    qv7::SSkinPool pool;
    pool.Load(doc, doc.Root(), setup.toolkit->SkinFactory(), setup.toolkit->Resources());
    qv7::STranslator table;
    table.Load(doc, doc.Root());
    qv7::SMenu menu;
    menu.LoadFromDoc(doc);
    qv7::SClassTable classes;
    qv7::LoadStyleClasses(doc, doc.Root(), &classes);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
