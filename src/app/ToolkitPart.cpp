/*
 * Brings the window toolkit up in one pass and takes it down in a fixed order. InitToolkit makes
 * the application object first, because the control factory, the resource index, the skins and the
 * translator are all reached through it. Only an application that exists already stops the set-up;
 * a failure in a later step leaves that step undone and the rest still runs.
 */
#include "app/ToolkitPart.h"

#include "app/AppContext.h"
#include "app/NamedIds.h"
#include "common/Log.h"
#include "controls/ControlClasses.h"
#include "toolkit/Application.h"
#include "toolkit/NotifyCenter.h"
#include "toolkit/ResourceCatalogue.h"
#include "toolkit/XmlDoc.h"
#include "ui/MoodItemLayout.h"

#include <QDir>

namespace qv7 {

QString TranslatorTableName(int languageFlag) {
    return languageFlag != 0 ? QStringLiteral("translator:en") : QStringLiteral("translator:cn");
}

CToolkitPart::CToolkitPart(QStringList resourceRoots) : resourceRoots_(std::move(resourceRoots)) {}

CToolkitPart::~CToolkitPart() {
    // The UI definition was built over the application's resources, so it goes before the
    // application does. This is also the order in which the members would be destroyed by
    // themselves.
    notifyCenter_.reset();
    uiDefinition_.reset();
    application_.reset();
    imageDecoderName_.reset();
}

bool CToolkitPart::InitToolkit(CAppContext& context) {
    imageDecoderName_ = std::make_unique<QString>(QString::fromUtf16(kImageDecoderName));

    // The program has always run from its own folder.
    if (!context.moduleFolder.isEmpty() && !QDir::setCurrent(context.moduleFolder)) {
        // Not fatal: the process stays in the folder it was in and the set-up goes on.
        VQ_LOG("cannot make %s the current folder", qUtf8Printable(context.moduleFolder));
    }

    if (SApplication::Instance()) {
        VQ_LOG("a toolkit application exists already");
        // The name was made above; dropping it keeps ImageDecoderName() from reporting a decoder
        // after a refused set-up.
        imageDecoderName_.reset();
        return false;
    }
    application_ = std::make_unique<SApplication>(resourceRoots_);
    SApplication& app = *application_;

    const int registered = RegisterControlClasses(app.Factory());
    VQ_LOG("%d control classes of the program registered", registered);
    // moodItemLayout belongs to the effect panel, which reads it from the layout itself.
    DeclarePanelAttributes(app);

    // The application's index, shared rather than made again.
    uiDefinition_ = std::make_unique<SResCatalogue>(app.Resources());

    const std::vector<SNamedIdRecord>& ids = ProgramNamedIds();
    app.InitIdMap(ids.data(), static_cast<int>(ids.size()));

    SXmlDoc uiDef;
    // When the document cannot be loaded, the application's UI definition is left as it was and
    // InitToolkit can still return true.
    if (uiDefinition_->LoadXml(u"uidef:xml_init", &uiDef, u"uidef")) {
        app.UiDef().Load(uiDef, *uiDefinition_, app.Skins(), app.SkinFactory());
    }

    notifyCenter_ = std::make_unique<SNotifyCenter>();

    const QString table = TranslatorTableName(context.languageFlag);
    QString language;
    // The language is read only on success; on failure the log names just the table.
    if (app.InstallTranslator(table, &language)) {
        VQ_LOG("texts shown through %s (language \"%s\")", qUtf8Printable(table),
               qUtf8Printable(language));
    } else {
        VQ_LOG("translator %s not loaded: texts stay untranslated", qUtf8Printable(table));
    }

    app.SetMsgBoxTemplate(QStringLiteral("LAYOUT:XML_MSGBOX"));
    app.SetTipLayout(QStringLiteral("LAYOUT:XML_TOOLTIP"));
    VQ_LOG("toolkit set up (image decoder \"%s\")", qUtf8Printable(*imageDecoderName_));
    return true;
}

void CToolkitPart::ReleaseUiDefinition() {
    // A second call finds the pointer null and does nothing, and so does the reset in the
    // destructor.
    uiDefinition_.reset();
}

}  // namespace qv7
