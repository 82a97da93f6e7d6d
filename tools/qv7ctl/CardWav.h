// Whether a file is a WAV in the card's format (PCM, mono, 16-bit, 48000 Hz).
#pragma once

#include <QByteArray>
#include <QString>

namespace qv7ctl {

// False, with the reason, when the RIFF/WAVE structure or the format says otherwise.
bool IsCardFormatWav(const QByteArray& file, QString* reason);

}  // namespace qv7ctl
