/*
 * Turns the text of a faults file into a VirtualCardFaults value. Parse reduces each line to
 * words, looks the first one up in a table of names, ranges and target fields, and stores the
 * number through the table's member pointer. A new switch thus needs a field and a table row, but
 * no new parsing code.
 */
#include "HidDevice/VirtualCard/VirtualCardFaults.h"

#include <QList>

namespace qv7 {
namespace {

// Both bounds are inclusive. Those of the table start at 0 or 1, so a file can't write kOff;
// leaving a switch out keeps it off.
struct Switch {
    const char* name;
    int VirtualCardFaults::*field;
    int minimum;
    int maximum;
};

constexpr Switch kSwitches[] = {
    {"no_answer_after", &VirtualCardFaults::noAnswerAfter, 0, 1 << 30},
    {"bad_checksum_after", &VirtualCardFaults::badChecksumAfter, 0, 1 << 30},
    {"bad_status_after", &VirtualCardFaults::badStatusAfter, 0, 1 << 30},
    {"unsolicited_after", &VirtualCardFaults::unsolicitedAfter, 0, 1 << 30},
    {"short_answer_after", &VirtualCardFaults::shortAnswerAfter, 0, 1 << 30},
    {"output_length", &VirtualCardFaults::outputLength, 1, 127},
    {"latency_ms", &VirtualCardFaults::latencyMs, 0, 60000},
    {"remove_after_blocks", &VirtualCardFaults::removeAfterBlocks, 0, 1 << 30},
};

}  // namespace

// Starts from the defaults, so a rejected line leaves its field as it was, and a later valid line
// for the same switch wins. problems may be null.
VirtualCardFaults VirtualCardFaults::Parse(const QByteArray& text, QStringList* problems) {
    VirtualCardFaults faults;
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        const qsizetype hash = line.indexOf('#');
        if (hash >= 0) {
            line.truncate(hash);
        }
        // "latency_ms = 250 # slow" becomes the two words "latency_ms" and "250".
        line.replace('=', ' ');
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() == 1 && words[0].isEmpty()) {
            continue;
        }
        auto complain = [&](const QString& why) {
            if (problems) {
                problems->append(QStringLiteral("faults line %1: %2").arg(i + 1).arg(why));
            }
        };
        const Switch* found = nullptr;
        for (const Switch& s : kSwitches) {
            if (words[0] == s.name) {
                found = &s;
            }
        }
        if (!found) {
            complain(QStringLiteral("unknown switch \"%1\"").arg(QString::fromUtf8(words[0])));
            continue;
        }
        bool ok = false;
        // A missing or extra word leaves ok false, so it gets the same message as a bad number.
        const int value = words.size() == 2 ? words[1].toInt(&ok) : 0;
        if (!ok || value < found->minimum || value > found->maximum) {
            complain(QStringLiteral("%1 needs one number from %2 to %3")
                         .arg(QString::fromUtf8(found->name))
                         .arg(found->minimum)
                         .arg(found->maximum));
            continue;
        }
        faults.*(found->field) = value;
    }
    return faults;
}

}  // namespace qv7
