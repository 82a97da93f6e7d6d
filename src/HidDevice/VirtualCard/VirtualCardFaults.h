// The fault switches of the virtual card.
//
// Set from code (CVirtualCard::SetFaults) or from the file "faults" in the card's state folder,
// one switch per line, "NAME VALUE" (or "NAME=VALUE"), "#" starting a comment:
//
//   no_answer_after N       answers the first N reports after it was opened, then none
//   bad_checksum_after N    from the report after the N-th on, answers carry a wrong checksum
//   bad_status_after N      ... answers carry status 0x00 instead of 0xFF
//   unsolicited_after N     ... every answer is preceded by a report nobody asked for
//   short_answer_after N    ... answers are cut to their first 20 bytes (no checksum byte)
//   output_length N         output report length without the report id (the card speaks 40)
//   latency_ms N            each answer comes N ms after its report
//   remove_after_blocks N   the card vanishes (its "present" file goes) after N download blocks
//
// The "_after" counts run over the reports the card received since it was opened (connected).
#pragma once

#include <QByteArray>
#include <QStringList>

namespace qv7 {

struct VirtualCardFaults {
    static constexpr int kOff = -1;

    int noAnswerAfter = kOff;
    int badChecksumAfter = kOff;
    int badStatusAfter = kOff;
    int unsolicitedAfter = kOff;
    int shortAnswerAfter = kOff;
    int outputLength = 40;
    int latencyMs = 0;
    int removeAfterBlocks = kOff;

    // Reads the file format above. Lines that cannot be understood are skipped, each with a
    // message in *problems; the others still apply.
    static VirtualCardFaults Parse(const QByteArray& text, QStringList* problems);
    bool operator==(const VirtualCardFaults&) const = default;
};

}  // namespace qv7
