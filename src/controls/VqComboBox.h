// The toolkit combo box whose list items are shown translated (layout tag "vqcombobox", base
// "combobox"). The drop-down list is a "listbox" styled by the element's <liststyle> child (that
// exact lower-case name), filling the drop-down, tracking the pointer; each <item text> of
// <items> is translated through the combo box's translation context when the list is built.
// UI thread only.
#pragma once

#include "toolkit/ComboBox.h"

class VqComboBox : public qv7::SComboBox {
    Q_OBJECT

public:
    explicit VqComboBox(QWidget* parent = nullptr);

protected:
    qv7::SListBox* CreateListBox(const qv7::SBuildContext& ctx, const pugi::xml_node& el) override;
};
