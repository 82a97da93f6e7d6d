// SApplication: the toolkit's one application object. It holds the resource catalogue, the
// factories, the skin table, the UI definition, the translators, the named-id table, the
// message box template and the message loops, and knows every host window (to translate them
// again on a language change).
//
// Make exactly one, on the UI thread, after the QApplication and before any window; it must
// outlive every window. The toolkit's own controls and skin kinds are registered by the
// constructor; the program registers its own with Factory() and SkinFactory().
#pragma once

#include <QPointer>
#include <QWidget>

#include "toolkit/MessageLoop.h"
#include "toolkit/NamedId.h"
#include "toolkit/ObjectFactory.h"
#include "toolkit/ResourceCatalogue.h"
#include "toolkit/SkinPool.h"
#include "toolkit/Translator.h"
#include "toolkit/UiDef.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <memory>
#include <vector>

class QTimer;

namespace qv7 {

class SHostWnd;
class SWindow;
class SXmlDoc;

class SApplication : public QObject {
    Q_OBJECT

public:
    explicit SApplication(const QStringList& resourceRoots = {QStringLiteral(":/qv7")},
                          QObject* parent = nullptr);
    ~SApplication() override;
    SApplication(const SApplication&) = delete;
    SApplication& operator=(const SApplication&) = delete;

    // The application, or null before it is made and after it is gone.
    static SApplication* Instance();

    SResCatalogue& Resources() { return m_resources; }
    SObjectFactory& Factory() { return m_factory; }
    SSkinFactory& SkinFactory() { return m_skinFactory; }
    SSkinPool& Skins() { return m_skins; }
    SUiDef& UiDef() { return m_uiDef; }
    STranslatorMgr& Translator() { return m_translator; }
    SNamedIdTable& NamedIds() { return m_namedIds; }

    // Loads a UI definition ("uidef:xml_init") and makes it the application's. False (logged)
    // when it cannot be read; the defaults stay then.
    bool LoadUiDef(const QString& name);
    void InitIdMap(const SNamedIdRecord* records, int count) { m_namedIds.Init(records, count); }
    // Parses an XML resource; false (logged) when missing or malformed.
    bool LoadXml(const QString& name, SXmlDoc* doc,
                 const QString& defaultType = QStringLiteral("layout"));

    // Translation of `source` in context `context` (then the unnamed context).
    QString Tr(const QString& source, const QString& context) const {
        return m_translator.Tr(source, context);
    }
    // Loads a translator table ("translator:en"), sets its language (dropping the tables of
    // another language), installs it and translates every window again. False (logged, nothing
    // changed) when the table cannot be loaded. `languageName` receives the table's name.
    bool InstallTranslator(const QString& name, QString* languageName = nullptr);
    // Sends the language-changed message to every host window.
    void NotifyLanguageChanged();

    // The message box template: the layout's document. False (logged) when it cannot be read;
    // the built-in template is used then.
    bool SetMsgBoxTemplate(const QString& layoutName);
    bool SetMsgBoxTemplateXml(const QString& xml);
    const SXmlDoc* MsgBoxTemplate() const { return m_msgBoxTemplate.get(); }
    // Layout name of the tip window (kept for the program's tip window).
    void SetTipLayout(const QString& name) { m_tipLayout = name; }
    const QString& TipLayout() const { return m_tipLayout; }

    // Attributes the program reads itself (moodItemLayout): the builder keeps them on the
    // control (SWindow::GetUserAttribute) instead of reporting them as unknown.
    void AddUserAttribute(const QString& name) { m_userAttributes.insert(name); }
    bool IsUserAttribute(const QString& name) const { return m_userAttributes.contains(name); }

    // A control of a registered tag (the caller owns it), or null.
    SWindow* CreateWindowByName(const QString& tag) const;

    // ---- message loops
    SMessageLoop& MainLoop() { return m_mainLoop; }
    // The innermost running loop (a modal dialog's while one runs).
    SMessageLoop& CurrentLoop() { return *m_loops.back(); }
    void PushLoop(SMessageLoop* loop);
    void PopLoop(SMessageLoop* loop);
    // Runs the main loop until the application main window is destroyed. Returns at once
    // (with -1) when `mainWnd` has no window.
    int Run(SHostWnd* mainWnd);
    // The window of the main window Run runs, while it lives (also hidden); else null.
    QWidget* MainWidget() const { return m_mainWidget; }

    // ---- host windows (kept by SHostWnd itself)
    void AddHost(SHostWnd* host);
    void RemoveHost(SHostWnd* host);
    const QList<SHostWnd*>& Hosts() const { return m_hosts; }

    // ---- hover
    // Controls learn of the pointer from enter and leave events alone. A window misses them while
    // a popup or a modal window holds the mouse, and a control made or moved under a resting
    // pointer never gets its enter; so after a window shows or hides, after controls are made or
    // destroyed and after every layout, hover is looked at again against the pointer (soon,
    // once for many changes, after the layouts queued before). A control that
    // believes itself hovered but is not under the pointer gets a leave event; the control under
    // the pointer (and its parents) an enter event. While a popup or a modal window is up, only
    // its own controls can be hovered.
    void ScheduleHoverCheck();
    void CheckHover();

protected:
    // Key presses of the toolkit's windows go to the running loop's filters.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SResCatalogue m_resources;
    SObjectFactory m_factory;
    SSkinFactory m_skinFactory;
    SSkinPool m_skins;
    SUiDef m_uiDef;
    STranslatorMgr m_translator;
    SNamedIdTable m_namedIds;
    std::unique_ptr<SXmlDoc> m_msgBoxTemplate;
    QString m_tipLayout;
    SMessageLoop m_mainLoop;
    QPointer<QWidget> m_mainWidget;
    std::vector<SMessageLoop*> m_loops;
    QList<SHostWnd*> m_hosts;
    QSet<QString> m_userAttributes;
    QTimer* m_hoverTimer = nullptr;
};

}  // namespace qv7
