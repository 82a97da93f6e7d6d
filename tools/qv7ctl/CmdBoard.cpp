// qv7ctl play, stop, list, volume and hotkeys: the board of the running program, through its
// interface on the session bus (BoardLink.h).
#include <QCoreApplication>
#include <QDBusArgument>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>

#include "BoardLink.h"
#include "Subcommand.h"
#include "remote/BoardService.h"

namespace qv7ctl {
namespace {

// Runs `body` on the link to the running program; says so when it does not run.
int WithBoard(const CommandContext& context, const std::function<int(CBoardLink&)>& body) {
    // QtDBus delivers its replies through an application object.
    int argc = 1;
    // QCoreApplication takes argc by reference and keeps using argc and argv for as long as it
    // lives. That is why they are locals declared before it, so they are destroyed after it, and
    // why the name is a writable array, as a char* cannot point to a string literal.
    char name[] = "qv7ctl";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    CBoardLink link;
    int status = kExitOk;
    // The body runs only on a link that has connected. Otherwise the status that ConnectToBoard
    // was handed becomes the exit code. The link is declared after the application, so it is
    // destroyed first, while the application still exists.
    return ConnectToBoard(context, &link, &status) ? body(link) : status;
}

// A property: shown without `value`, else set.
int ShowOrSet(const CommandContext& context, const char* property, const QVariant& value,
              const std::function<QString(const QVariant&)>& show) {
    // Capturing by reference is sound here because WithBoard calls the body before it returns and
    // does not keep it.
    return WithBoard(context, [&](CBoardLink& link) -> int {
        QString reason;
        // A default-constructed QVariant is invalid and stands for "no value given". The test is
        // for validity and not for truth, so a volume of 0 or a switch state of false is still set
        // rather than shown.
        if (value.isValid()) {
            return link.Set(property, value, &reason) ? kExitOk : Fail(context, reason);
        }
        QVariant current;
        if (!link.Get(property, &current, &reason)) {
            return Fail(context, reason);
        }
        std::fprintf(context.out, "%s\n", qUtf8Printable(show(current)));
        return kExitOk;
    });
}

// The effect has to arrive as one argument, so a name with a space needs quotes in the shell. The
// word is passed on as typed; nothing here tells an id from a name.
int RunPlay(const CommandContext& context) {
    if (context.args.size() != 1) {
        return UsageError(context, kPlayCommand, QStringLiteral("name one effect"));
    }
    return WithBoard(context, [&](CBoardLink& link) -> int {
        QDBusMessage reply;
        QString reason;
        if (!link.Call("Play", {context.args.first()}, &reply, &reason)) {
            return Fail(context, reason);
        }
        // There are two ways to fail: the call itself, handled above, and a call that went through
        // but answered false. A reply without arguments also counts as false, because value(0)
        // then gives an invalid QVariant.
        return reply.arguments().value(0).toBool()
                   ? kExitOk
                   : Fail(context, QStringLiteral("the effect did not start (the program's "
                                                  "window says why)"));
    });
}

int RunStop(const CommandContext& context) {
    if (!context.args.isEmpty()) {
        return UsageError(context, kStopCommand, QStringLiteral("takes no arguments"));
    }
    return WithBoard(context, [&](CBoardLink& link) -> int {
        QDBusMessage reply;
        QString reason;
        // The content of the reply is not looked at; a call that went through is a success.
        return link.Call("Stop", {}, &reply, &reason) ? kExitOk : Fail(context, reason);
    });
}

// Both forms keep the order of the list they are given. An empty list prints an empty array with
// json and nothing at all without it.
void PrintEffects(const CommandContext& context, const QList<qv7::RemoteEffect>& effects,
                  bool json) {
    if (json) {
        QJsonArray rows;
        for (const qv7::RemoteEffect& effect : effects) {
            rows.append(QJsonObject{{QStringLiteral("id"), effect.id},
                                    {QStringLiteral("tab"), effect.tab},
                                    {QStringLiteral("name"), effect.name},
                                    {QStringLiteral("hotkey"), effect.hotkey}});
        }
        // toJson() writes the indented form, which already ends in a newline, so the format adds
        // none.
        std::fprintf(context.out, "%s", QJsonDocument(rows).toJson().constData());
        return;
    }
    for (const qv7::RemoteEffect& effect : effects) {
        // The widths are minimums: a tab longer than 8 or a name longer than 28 is printed whole
        // and pushes the rest of its row to the right.
        std::fprintf(context.out, "%d  %-8s %-28s %s\n", effect.id, qUtf8Printable(effect.tab),
                     qUtf8Printable(effect.name), qUtf8Printable(effect.hotkey));
    }
}

int RunList(const CommandContext& context) {
    // The whole argument list is compared, so json is true for exactly one argument, "--json".
    // With anything beside it the list differs, and the check below turns it into a usage error.
    const bool json = context.args == QStringList{QStringLiteral("--json")};
    if (!context.args.isEmpty() && !json) {
        return UsageError(context, kListCommand, QStringLiteral("takes only --json"));
    }
    return WithBoard(context, [&](CBoardLink& link) -> int {
        QDBusMessage reply;
        QString reason;
        if (!link.Call("List", {}, &reply, &reason)) {
            return Fail(context, reason);
        }
        QList<qv7::RemoteEffect> effects;
        // QtDBus does not unpack an array of structures by itself but hands it over as a
        // QDBusArgument. The >> operator then reads it element by element into the list.
        reply.arguments().value(0).value<QDBusArgument>() >> effects;
        PrintEffects(context, effects, json);
        return kExitOk;
    });
}

// Without an argument, value(0) is an empty string and isNumber stays false. That is no error,
// because the number is checked only when there is one argument. So "0" and "100" are accepted,
// while "101", "-1" and "loud" are usage errors.
int RunVolume(const CommandContext& context) {
    bool isNumber = false;
    const int volume = context.args.value(0).toInt(&isNumber);
    if (context.args.size() > 1 ||
        (context.args.size() == 1 && (!isNumber || volume < 0 || volume > 100))) {
        return UsageError(context, kVolumeCommand, QStringLiteral("give a volume of 0 to 100"));
    }
    // The invalid QVariant makes ShowOrSet read the property instead of writing it.
    return ShowOrSet(context, "Volume", context.args.isEmpty() ? QVariant() : QVariant(volume),
                     [](const QVariant& v) { return QString::number(v.toInt()); });
}

// The comparison is exact, so "On" is refused. "off" passes the check with `on` false, and that
// false is the value to set. No argument leaves `on` false as well, which is why the call below
// decides by the argument list and not by `on`.
int RunHotKeys(const CommandContext& context) {
    const QString state = context.args.value(0);
    const bool on = state == QLatin1String("on");
    if (context.args.size() > 1 ||
        (context.args.size() == 1 && !on && state != QLatin1String("off"))) {
        return UsageError(context, kHotKeysCommand, QStringLiteral("say on or off, or nothing"));
    }
    return ShowOrSet(context, "HotKeysEnabled", context.args.isEmpty() ? QVariant() : QVariant(on),
                     [](const QVariant& v) {
                         return v.toBool() ? QStringLiteral("on") : QStringLiteral("off");
                     });
}

}  // namespace

const Subcommand kPlayCommand = {
    "play",
    nullptr,
    "EFFECT",
    "play an effect on the running program's board",
    "Plays EFFECT as a click on its button does: the button is marked, the progress runs.\n"
    "EFFECT is the effect's id (qv7ctl list shows them), its name as the window shows it\n"
    "(\"Cheering applause\"), or a built-in effect's resource name (zcr_hhzs, in any case).\n"
    "Fails when no effect or several have that name, or while a dialog of the program is open.\n",
    RunPlay};

const Subcommand kStopCommand = {"stop",
                                 nullptr,
                                 "",
                                 "stop what the running program plays",
                                 "Stops the effect that plays, as the stop button does.\n",
                                 RunStop};

const Subcommand kListCommand = {
    "list",
    nullptr,
    "[--json]",
    "list the running program's effects",
    "Shows every effect of the board in its order, tab by tab: id, tab, name and hotkey, in the\n"
    "window's language. With --json, one JSON array of objects with id, tab, name and hotkey.\n",
    RunList,
    true};

const Subcommand kVolumeCommand = {
    "volume",
    nullptr,
    "[PERCENT]",
    "show or set the running program's volume",
    "Without PERCENT, shows the volume (0 to 100). With it, sets the volume: the slider moves\n"
    "and the setting is saved, as a drag of the slider does.\n",
    RunVolume};

const Subcommand kHotKeysCommand = {
    "hotkeys",
    nullptr,
    "[on|off]",
    "show or turn the running program's Hotkey switch",
    "Without an argument, shows whether the hotkeys are on. With on or off, turns the Hotkey\n"
    "switch as a click on it does: the hotkeys are taken or given back, and the setting is "
    "saved.\n",
    RunHotKeys};

}  // namespace qv7ctl
