// A data folder whose settings file lists many custom effects, each with an (empty) file of its
// own, as a user who added them one by one would have it.
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace qv7bench {

class LargeSettings {
public:
    // `count` custom effects named "Effect 0", "Effect 1", ...; hotkeys switched off unless
    // `hotkeys`, so that a run does not depend on which keys the desktop lets it grab.
    explicit LargeSettings(int count, bool hotkeys = false);

    bool IsValid() const { return valid_; }
    // XDG_DATA_HOME for the program: the settings file is in its BriveloQv7 folder.
    QString DataHome() const { return dir_.path(); }
    // The folder that holds qv2enconfig.ini (what CAppConfig::LoadSettings takes).
    QString Folder() const;
    QString FilePath() const;

private:
    QTemporaryDir dir_;
    bool valid_ = false;
};

}  // namespace qv7bench
