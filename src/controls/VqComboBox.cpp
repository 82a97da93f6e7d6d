/*
 * Lets the base build the drop-down list, then empties it and fills it again from the same XML
 * with translated texts; without an <items> child the list stays empty, and a null list is passed
 * on as failure.
 */
#include "controls/VqComboBox.h"

#include <pugixml.hpp>

#include "toolkit/ListBox.h"

VqComboBox::VqComboBox(QWidget* parent) : SComboBox(parent) {
    SetObjectClass(QStringLiteral("vqcombobox"));
}

qv7::SListBox* VqComboBox::CreateListBox(const qv7::SBuildContext& ctx, const pugi::xml_node& el) {
    qv7::SListBox* list = SComboBox::CreateListBox(ctx, el);
    if (!list) {
        return nullptr;
    }
    list->SetAttribute(QStringLiteral("pos"), QStringLiteral("0,0,-0,-0"), true);
    // The toolkit shows the items as written: read them again, translated.
    list->DeleteAll();
    if (const pugi::xml_node items = el.child("items")) {
        list->AddItemsFromXml(ctx, items, [this](const QString& text) { return Tr(text); });
    }
    return list;
}
