// CToolkitPart: the window toolkit of the program (IToolkitPart).
//
// InitToolkit makes the toolkit application over the program's resources, registers the
// program's control classes, hands over the named-id table, loads the UI definition through a
// provider of its own (held until the first main-window run ends), makes the notification
// centre, installs the translator of the context's language, and sets the message box template
// and the tip window's layout. Every object it makes lives until the part is destroyed
// (Shutdown), except the UI-definition provider.
//
// Thread: the UI thread; needs the QApplication.
#pragma once

#include "app/AppParts.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace qv7 {

class SApplication;
class SNotifyCenter;
class SResCatalogue;

// What the toolkit is asked to decode images with; the one decoder of this platform (Qt's)
// serves every name, so the name is kept for the log only.
inline constexpr const char16_t* kImageDecoderName = u"imgdecoder-gdip";

class CToolkitPart final : public IToolkitPart {
public:
    // `resourceRoots` are the folders of the resource tree ("TYPE/NAME.ext"); the program's are
    // compiled in under ":/qv7".
    explicit CToolkitPart(QStringList resourceRoots = {QStringLiteral(":/qv7")});
    // Deletes the notification centre, the toolkit application and the image decoder name.
    ~CToolkitPart() override;

    // False only when the toolkit application cannot be made (a second one exists); missing
    // resources are logged by the toolkit and leave their part undone.
    bool InitToolkit(CAppContext& context) override;
    void ReleaseUiDefinition() override;

    SApplication* Application() const { return application_.get(); }
    SNotifyCenter* NotifyCenter() const { return notifyCenter_.get(); }
    const QString* ImageDecoderName() const { return imageDecoderName_.get(); }
    bool HoldsUiDefinition() const { return uiDefinition_ != nullptr; }

private:
    QStringList resourceRoots_;
    std::unique_ptr<QString> imageDecoderName_;
    std::unique_ptr<SApplication> application_;
    std::unique_ptr<SResCatalogue> uiDefinition_;
    std::unique_ptr<SNotifyCenter> notifyCenter_;
};

// The translator table of a language flag: "translator:en" when non-zero, else "translator:cn".
QString TranslatorTableName(int languageFlag);

}  // namespace qv7
