// The toolkit's own tags, each with its base tag.
#include "toolkit/Button.h"
#include "toolkit/CheckBox.h"
#include "toolkit/ComboBox.h"
#include "toolkit/GifPlayer.h"
#include "toolkit/HotKeyCtrl.h"
#include "toolkit/ListBox.h"
#include "toolkit/ObjectFactory.h"
#include "toolkit/Progress.h"
#include "toolkit/RichEdit.h"
#include "toolkit/ScrollView.h"
#include "toolkit/Skin.h"
#include "toolkit/Static.h"
#include "toolkit/TabCtrl.h"
#include "toolkit/Window.h"

namespace qv7 {

// The second argument of each call names the base tag, and the empty one given for window ends the
// chain. Here a base is registered ahead of the tags that name it: button before imgbtn, progress
// before sliderbar, richedit before edit, combobase before combobox.
void RegisterToolkitControls(SObjectFactory& f) {
    const QString window = QStringLiteral("window");
    f.Register<SWindow>(window, QString());
    // Same class as window under a second tag, so whatever is looked up by tag, such as the
    // defaults SUiDef::TagDefaults returns, can still differ between the two.
    f.Register<SWindow>(QStringLiteral("root"), window);
    f.Register<SCaption>(QStringLiteral("caption"), window);
    f.Register<SStatic>(QStringLiteral("text"), window);
    f.Register<SButton>(QStringLiteral("button"), window);
    f.Register<SImageButton>(QStringLiteral("imgbtn"), QStringLiteral("button"));
    f.Register<SCheckBox>(QStringLiteral("check"), window);
    f.Register<SRadioBox>(QStringLiteral("radio"), window);
    f.Register<SProgress>(QStringLiteral("progress"), window);
    f.Register<SSliderBar>(QStringLiteral("sliderbar"), QStringLiteral("progress"));
    f.Register<STabCtrl>(QStringLiteral("tabctrl"), window);
    f.Register<STabPage>(QStringLiteral("page"), window);
    f.Register<SScrollView>(QStringLiteral("scrollview"), window);
    f.Register<SRichEdit>(QStringLiteral("richedit"), window);
    // A chain of two steps: edit, then richedit, then window. Both edit and richedit create an
    // SRichEdit, so only the tag tells them apart.
    f.Register<SRichEdit>(QStringLiteral("edit"), QStringLiteral("richedit"));
    f.Register<SHotKeyCtrl>(QStringLiteral("hotkey"), window);
    f.Register<SIconWnd>(QStringLiteral("icon"), window);
    f.Register<SListBox>(QStringLiteral("listbox"), window);
    // The combo box answers to "combobase" too, the class its variants share.
    f.Register<SComboBox>(QStringLiteral("combobase"), window);
    f.Register<SComboBox>(QStringLiteral("combobox"), QStringLiteral("combobase"));
    f.Register<SGifPlayer>(QStringLiteral("gifplayer"), window);
}

// Skins go into a factory of their own type, separate from the controls. The empty base marks the
// start of a family: imglist leads to imgframe, and scrollbar to vscrollbar and newScrollbar.
void RegisterToolkitSkins(SSkinFactory& f) {
    f.Register<SSkinImgList>(QStringLiteral("imglist"), QString());
    f.Register<SSkinImgFrame>(QStringLiteral("imgframe"), QStringLiteral("imglist"));
    f.Register<SSkinScrollbar>(QStringLiteral("scrollbar"), QString());
    f.Register<SSkinVScrollbar>(QStringLiteral("vscrollbar"), QStringLiteral("scrollbar"));
    f.Register<SSkinNewScrollbar>(QStringLiteral("newScrollbar"), QStringLiteral("scrollbar"));
    f.Register<SSkinGif>(QStringLiteral("gif"), QStringLiteral("skinani"));
}

}  // namespace qv7
