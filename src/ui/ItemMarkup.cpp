/*
 * Builds the layout markup of generated effect buttons as strings. PlaceItem turns a running
 * column number into a position, and the markup functions write that position into a container
 * window around the button. Positions are relative to the item before, so the pieces have to be
 * created in column order.
 */
#include "ui/ItemMarkup.h"

#include "toolkit/Values.h"

namespace qv7 {

QString ItemPosition::Pos() const {
    return QStringLiteral("%1%2,%3%4").arg(xPrefix).arg(x).arg(yPrefix).arg(y);
}

ItemPosition PlaceItem(const MoodItemLayout& layout, int column) {
    // Guards the modulo below against division by zero when the layout gives 0 items per row.
    const int perRow = layout.perRow < 1 ? 1 : layout.perRow;
    ItemPosition pos;
    // With firstX 0, perRow 2, gapX 20 and gapY 0, columns 0, 1 and 2 give "0,[0", "[20,{0" and
    // "0,[0".
    if (column % perRow == 0) {
        pos.x = layout.firstX;
        pos.yPrefix = QStringLiteral("[");
        pos.y = layout.gapY;
    } else {
        pos.xPrefix = QStringLiteral("[");
        pos.x = layout.gapX;
        pos.yPrefix = QStringLiteral("{");
        pos.y = 0;
    }
    return pos;
}

QString EffectItemMarkup(const MoodItemLayout& layout, const ItemPosition& pos, int id,
                         const QString& name, const QString& hotKeyText, const QString& hotKeyTip,
                         bool hotKeyDimmed) {
    // Without a hotkey the container holds just the button, which takes buttonClass; with one it
    // takes hotKeyClass and a label follows.
    if (hotKeyText.isEmpty()) {
        return QStringLiteral(
                   "<window pos=\"%1\" layout=\"vbox\" gravity=\"center\">"
                   "<qv2button id=\"%2\" class=\"%3\" dotted=\"1\">%4</qv2button></window>")
            .arg(pos.Pos())
            .arg(id)
            .arg(EscapeMarkup(layout.buttonClass), EscapeMarkup(name));
    }
    // The whole attribute is left out when there is no tip, rather than written empty.
    const QString tip = hotKeyTip.isEmpty()
                            ? QString()
                            : QStringLiteral(" tip=\"%1\"").arg(EscapeMarkup(hotKeyTip));
    // The texts go in through one arg call with several arguments, which replaces %3 to %8 in a
    // single pass. Chained calls would treat a "%5" inside an effect's name as a placeholder.
    return QStringLiteral(
               "<window pos=\"%1\" layout=\"vbox\" gravity=\"center\">"
               "<qv2button id=\"%2\" class=\"%3\" dotted=\"1\">%4</qv2button>"
               // The label carries its colour: the toolkit's default text colour is dark,
               // and the board is drawn dark.
               "<text name=\"%6\" extend_top=\"-6\" align=\"center\" size=\"-2,-1\" "
               "colorText=\"%7\"%8>%5</text></window>")
        .arg(pos.Pos())
        .arg(id)
        .arg(EscapeMarkup(layout.hotKeyClass), EscapeMarkup(name), EscapeMarkup(hotKeyText),
             QLatin1String(kHotKeyLabelName),
             QLatin1String(hotKeyDimmed ? kHotKeyLabelDimmedColor : kHotKeyLabelColor), tip);
}

QString AddButtonMarkup(const MoodItemLayout& layout, const ItemPosition& pos, int id) {
    return QStringLiteral(
               "<window pos=\"%1\" layout=\"vbox\" gravity=\"center\">"
               "<qv2button id=\"%2\" class=\"%3\" font=\"size:20,bold=1\">+</qv2button></window>")
        .arg(pos.Pos())
        .arg(id)
        .arg(EscapeMarkup(layout.hotKeyClass));
}

QString SpacerMarkup() {
    return QStringLiteral("<window pos=\"0,[0\" size=\"-2,20\"></window>");
}

}  // namespace qv7
