<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AboutBox</name>
    <message>
        <source>About Vellin</source>
        <translation>Über Vellin</translation>
    </message>
    <message>
        <source>Vellin icon</source>
        <translation>Vellin-Symbol</translation>
    </message>
    <message>
        <source>Vellin</source>
        <translation>Vellin</translation>
    </message>
    <message>
        <source>Version %1 (build %2)</source>
        <translation>Version %1 (Build %2)</translation>
    </message>
</context>
<context>
    <name>AboutPane</name>
    <message>
        <source>Support address</source>
        <translation>Support-Adresse</translation>
    </message>
    <message>
        <source>Support:</source>
        <translation>Support:</translation>
    </message>
    <message>
        <source>Vellin</source>
        <translation>Vellin</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Nach Aktualisierungen suchen …</translation>
    </message>
    <message>
        <source>Homepage</source>
        <translation>Webseite</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Datenschutzerklärung</translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation>Nutzungsbedingungen</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>Links</translation>
    </message>
</context>
<context>
    <name>AboutText</name>
    <message>
        <source>Keeps your daily written logs, one entry a day.</source>
        <translation>Führt Ihre täglichen Journale, ein Eintrag pro Tag.</translation>
    </message>
    <message>
        <source>Vellin is free software under the GNU General Public License, version 3 or later (GPL-3.0-or-later).</source>
        <translation>Vellin ist freie Software unter der GNU General Public License, Version 3 oder später (GPL-3.0-or-later).</translation>
    </message>
</context>
<context>
    <name>AppDelegate</name>
    <message>
        <source>Unsent draft of %1 kept in %2</source>
        <translation>Nicht abgeschickter Entwurf vom %1 liegt in %2</translation>
    </message>
    <message numerus="yes">
        <source>%1 (and %n more)</source>
        <extracomment>%1 is the notice of the first kept draft, %n the number of other drafts.</extracomment>
        <translation>
            <numerusform>%1 (und %n weiterer)</numerusform>
            <numerusform>%1 (und %n weitere)</numerusform>
        </translation>
    </message>
    <message>
        <source>Draft restored from your Desktop: %1</source>
        <translation>Entwurf von Ihrem Schreibtisch wiederhergestellt: %1</translation>
    </message>
    <message>
        <source>This log no longer exists.</source>
        <translation>Dieses Journal gibt es nicht mehr.</translation>
    </message>
    <message>
        <source>Save failed: %1</source>
        <translation>Speichern fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>%1, but couldn&apos;t record it: %2. Vellin will record it once it can.</source>
        <extracomment>%1 is the sentence saying what was saved, %2 why it is not recorded yet.</extracomment>
        <translation>%1, aber noch nicht vermerkt: %2. Vellin holt das nach, sobald es geht.</translation>
    </message>
    <message>
        <source>Can&apos;t write to the folder: %1. Draft saved to your Desktop.</source>
        <translation>In den Ordner kann nicht geschrieben werden: %1. Entwurf auf Ihrem Schreibtisch gespeichert.</translation>
    </message>
    <message>
        <source>Folder not found. Draft saved to your Desktop.</source>
        <translation>Ordner nicht gefunden. Entwurf auf Ihrem Schreibtisch gespeichert.</translation>
    </message>
    <message>
        <source>Draft couldn&apos;t be saved. Set a destination in Settings.</source>
        <translation>Der Entwurf konnte nicht gespeichert werden. Legen Sie in den Einstellungen ein Ziel fest.</translation>
    </message>
    <message>
        <source>Vellin is updated by your system</source>
        <translation>Vellin wird von Ihrem System aktualisiert</translation>
    </message>
    <message>
        <source>Vellin comes from your system&apos;s package manager, which installs its updates together with the rest of your software. Use your desktop&apos;s software updater to check for a newer version.</source>
        <translation>Vellin stammt aus der Paketverwaltung Ihres Systems, die seine Aktualisierungen zusammen mit Ihrer übrigen Software installiert. Suchen Sie mit der Aktualisierungsverwaltung Ihrer Arbeitsumgebung nach einer neueren Version.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Vellin needs to run in the background</source>
        <translation>Vellin muss im Hintergrund laufen</translation>
    </message>
    <message>
        <source>This lets Vellin open when your entry is due, and reopen if you quit it early. It never uses the network. You can pause it any time in Settings.</source>
        <translation>So öffnet sich Vellin, wenn Ihr Eintrag fällig ist, und kommt wieder, wenn Sie es zu früh beenden. Es nutzt nie das Netzwerk. Sie können es jederzeit in den Einstellungen pausieren.</translation>
    </message>
    <message>
        <source>Turn On</source>
        <translation>Einschalten</translation>
    </message>
    <message>
        <source>Not Now</source>
        <translation>Nicht jetzt</translation>
    </message>
    <message>
        <source>Couldn&apos;t turn on the helper</source>
        <translation>Der Hintergrunddienst konnte nicht eingeschaltet werden</translation>
    </message>
    <message>
        <source>%1

You can try again in Vellin Settings.</source>
        <translation>%1

Sie können es in den Vellin-Einstellungen erneut versuchen.</translation>
    </message>
    <message>
        <source>One more step</source>
        <translation>Noch ein Schritt</translation>
    </message>
    <message>
        <source>Your desktop has switched off Vellin&apos;s background helper. Turn it on again in your desktop&apos;s startup applications settings.</source>
        <translation>Ihre Arbeitsumgebung hat Vellins Hintergrunddienst ausgeschaltet. Schalten Sie ihn in den Einstellungen für Startprogramme Ihrer Arbeitsumgebung wieder ein.</translation>
    </message>
    <message>
        <source>Open Startup Settings</source>
        <translation>Startprogramme öffnen</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <source>Prepare Vellin for uninstalling?</source>
        <translation>Vellin für die Deinstallation vorbereiten?</translation>
    </message>
    <message>
        <source>Vellin will quit and show its program file. Remove it with your package manager, or delete it there. Your log files are never touched.</source>
        <translation>Vellin beendet sich und zeigt seine Programmdatei. Entfernen Sie es mit Ihrer Paketverwaltung oder löschen Sie es dort. Ihre Journaldateien bleiben unberührt.</translation>
    </message>
    <message>
        <source>Quit and Show Program File</source>
        <translation>Beenden und Programmdatei zeigen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Couldn&apos;t turn off the helper</source>
        <translation>Der Hintergrunddienst konnte nicht ausgeschaltet werden</translation>
    </message>
    <message>
        <source>%1

Remove Vellin from your desktop&apos;s startup applications, then try again.</source>
        <translation>%1

Entfernen Sie Vellin aus den Startprogrammen Ihrer Arbeitsumgebung und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Ohne Namen</translation>
    </message>
</context>
<context>
    <name>AppMenu</name>
    <message>
        <source>About Vellin</source>
        <translation>Über Vellin</translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation>Nach Aktualisierungen suchen …</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>Einstellungen …</translation>
    </message>
    <message>
        <source>Quit Vellin</source>
        <translation>Vellin beenden</translation>
    </message>
    <message>
        <source>Vellin</source>
        <translation>Vellin</translation>
    </message>
    <message>
        <source>Vellin: an entry is owed in %1</source>
        <extracomment>%1 lists the logs&apos; names.</extracomment>
        <translation>Vellin: In %1 ist ein Eintrag fällig</translation>
    </message>
    <message>
        <source>Vellin: entries are owed in %1</source>
        <translation>Vellin: In %1 sind Einträge fällig</translation>
    </message>
</context>
<context>
    <name>AutostartEntry</name>
    <message>
        <source>Couldn&apos;t create the autostart folder %1</source>
        <translation>Der Autostart-Ordner %1 konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>Couldn&apos;t write the autostart entry %1: %2</source>
        <translation>Der Autostart-Eintrag %1 konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>The helper&apos;s path %1 cannot be written into an autostart entry</source>
        <translation>Der Pfad %1 des Hintergrunddienstes lässt sich nicht in einen Autostart-Eintrag schreiben</translation>
    </message>
    <message>
        <source>Couldn&apos;t remove the autostart entry %1: %2</source>
        <translation>Der Autostart-Eintrag %1 konnte nicht entfernt werden: %2</translation>
    </message>
    <message>
        <source>Vellin background helper</source>
        <translation>Vellin-Hintergrunddienst</translation>
    </message>
    <message>
        <source>Brings back Vellin&apos;s prompt while a log entry is owed</source>
        <translation>Holt Vellins Abfrage zurück, solange ein Journaleintrag fällig ist</translation>
    </message>
</context>
<context>
    <name>AutostartLoginItem</name>
    <message>
        <source>Vellin&apos;s background helper was not found at %1</source>
        <translation>Vellins Hintergrunddienst wurde nicht unter %1 gefunden</translation>
    </message>
    <message>
        <source>The helper is registered but could not be started: %1</source>
        <translation>Der Hintergrunddienst ist eingetragen, konnte aber nicht gestartet werden: %1</translation>
    </message>
</context>
<context>
    <name>EntryFile</name>
    <message>
        <source>Couldn&apos;t write “%1”: %2</source>
        <translation>„%1“ konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Keine normale Datei</translation>
    </message>
    <message>
        <source>No folder chosen for this log yet. Choose one in Settings (Ctrl+,).</source>
        <translation>Für dieses Journal ist noch kein Ordner gewählt. Wählen Sie einen in den Einstellungen (Strg+,).</translation>
    </message>
    <message>
        <source>Folder not found. Choose it again in Settings (Ctrl+,).</source>
        <translation>Ordner nicht gefunden. Wählen Sie ihn in den Einstellungen erneut (Strg+,).</translation>
    </message>
    <message>
        <source>Can&apos;t write to the folder: %1. Choose another in Settings (Ctrl+,).</source>
        <translation>In den Ordner kann nicht geschrieben werden: %1. Wählen Sie in den Einstellungen einen anderen (Strg+,).</translation>
    </message>
</context>
<context>
    <name>GeneralPane</name>
    <message>
        <source>Your desktop has switched off background reminders.</source>
        <translation>Ihre Arbeitsumgebung hat die Erinnerungen im Hintergrund ausgeschaltet.</translation>
    </message>
    <message>
        <source>Background reminders are off. Prompts and relaunching won&apos;t work.</source>
        <translation>Die Erinnerungen im Hintergrund sind aus. Abfragen und erneutes Starten funktionieren nicht.</translation>
    </message>
    <message>
        <source>Background component missing. Please reinstall Vellin.</source>
        <translation>Die Hintergrundkomponente fehlt. Bitte installieren Sie Vellin neu.</translation>
    </message>
    <message>
        <source>Open Startup Settings…</source>
        <translation>Startprogramme öffnen …</translation>
    </message>
    <message>
        <source>Turn On</source>
        <translation>Einschalten</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>Stunde</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>Minute</translation>
    </message>
    <message>
        <source>Prompt time</source>
        <translation>Abfragezeit</translation>
    </message>
    <message>
        <source>(24-hour)</source>
        <translation>(24 Stunden)</translation>
    </message>
    <message>
        <source>Today&apos;s entry is asked for from this time. A missed day is asked for right away.</source>
        <translation>Ab dieser Uhrzeit wird nach dem heutigen Eintrag gefragt. Nach einem versäumten Tag wird sofort gefragt.</translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation>Zeitplan</translation>
    </message>
    <message>
        <source>Pause all enforcement</source>
        <translation>Durchsetzung ganz pausieren</translation>
    </message>
    <message>
        <source>Pause shutdown blocking only</source>
        <translation>Nur das Blockieren des Herunterfahrens pausieren</translation>
    </message>
    <message>
        <source>Includes scheduled prompts, relaunching and shutdown blocking.</source>
        <translation>Umfasst geplante Abfragen, erneutes Starten und das Blockieren des Herunterfahrens.</translation>
    </message>
    <message>
        <source>Normally, logout, restart and shutdown wait until your entry is submitted.</source>
        <translation>Normalerweise warten Abmelden, Neustart und Herunterfahren, bis Ihr Eintrag abgeschickt ist.</translation>
    </message>
    <message>
        <source>Enforcement</source>
        <translation>Durchsetzung</translation>
    </message>
    <message>
        <source>Prepare to Uninstall…</source>
        <translation>Deinstallation vorbereiten …</translation>
    </message>
    <message>
        <source>Run this first, then remove Vellin with your package manager. Your log files are never touched.</source>
        <translation>Führen Sie dies zuerst aus und entfernen Sie Vellin dann mit Ihrer Paketverwaltung. Ihre Journaldateien bleiben unberührt.</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>Deinstallieren</translation>
    </message>
</context>
<context>
    <name>LogicalDay</name>
    <message>
        <source>dddd d MMMM yyyy</source>
        <extracomment>The date above a day&apos;s entries, as a QLocale date format: weekday, day, month, year.</extracomment>
        <translation>dddd, d. MMMM yyyy</translation>
    </message>
    <message>
        <source>ddd d MMM</source>
        <extracomment>A short date in the prompt&apos;s tabs and notices, as a QLocale date format.</extracomment>
        <translation>ddd, d. MMM</translation>
    </message>
</context>
<context>
    <name>LogsPane</name>
    <message>
        <source>File format</source>
        <translation>Dateiformat</translation>
    </message>
    <message>
        <source>Choose the folder where this log&apos;s files are saved.</source>
        <translation>Wählen Sie den Ordner, in dem die Dateien dieses Journals gespeichert werden.</translation>
    </message>
    <message>
        <source>Choose</source>
        <translation>Auswählen</translation>
    </message>
    <message>
        <source>Logs</source>
        <translation>Journale</translation>
    </message>
    <message>
        <source>Add Log</source>
        <translation>Journal hinzufügen</translation>
    </message>
    <message>
        <source>Remove Log</source>
        <translation>Journal entfernen</translation>
    </message>
    <message numerus="yes">
        <source>Up to %n</source>
        <comment>logs</comment>
        <translation>
            <numerusform>Bis zu %n</numerusform>
            <numerusform>Bis zu %n</numerusform>
        </translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message numerus="yes">
        <source>Name (up to %n characters)</source>
        <translation>
            <numerusform>Name (bis zu %n Zeichen)</numerusform>
            <numerusform>Name (bis zu %n Zeichen)</numerusform>
        </translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Auswählen …</translation>
    </message>
    <message>
        <source>This folder was not found. Choose it again.</source>
        <translation>Dieser Ordner wurde nicht gefunden. Wählen Sie ihn erneut.</translation>
    </message>
    <message>
        <source>Required (enforced every day)</source>
        <translation>Pflicht (jeden Tag durchgesetzt)</translation>
    </message>
    <message>
        <source>Choose a folder first. Only logs with a folder can be required.</source>
        <translation>Wählen Sie zuerst einen Ordner. Nur Journale mit Ordner können Pflicht sein.</translation>
    </message>
    <message>
        <source>Markdown (.md)</source>
        <translation>Markdown (.md)</translation>
    </message>
    <message>
        <source>Plain text (.txt)</source>
        <translation>Reiner Text (.txt)</translation>
    </message>
    <message>
        <source>Template for new entries</source>
        <translation>Vorlage für neue Einträge</translation>
    </message>
    <message>
        <source>Applies to new entries. Switching in the middle of a day starts a second file for that day.</source>
        <translation>Gilt für neue Einträge. Ein Wechsel mitten am Tag beginnt eine zweite Datei für diesen Tag.</translation>
    </message>
    <message>
        <source>Applies the next time the panel opens. Drafts already started aren&apos;t changed.</source>
        <translation>Gilt ab dem nächsten Öffnen des Fensters. Bereits begonnene Entwürfe bleiben unverändert.</translation>
    </message>
    <message>
        <source>Select a log</source>
        <translation>Wählen Sie ein Journal</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Ohne Namen</translation>
    </message>
    <message>
        <source>%1, no folder</source>
        <translation>%1, kein Ordner</translation>
    </message>
    <message>
        <source>Choose a folder for this log</source>
        <translation>Wählen Sie einen Ordner für dieses Journal</translation>
    </message>
    <message>
        <source>%1, folder not found</source>
        <translation>%1, Ordner nicht gefunden</translation>
    </message>
    <message>
        <source>This log&apos;s folder was not found. Choose it again.</source>
        <translation>Der Ordner dieses Journals wurde nicht gefunden. Wählen Sie ihn erneut.</translation>
    </message>
    <message>
        <source>No folder chosen</source>
        <translation>Kein Ordner gewählt</translation>
    </message>
    <message>
        <source>Folder: %1</source>
        <translation>Ordner: %1</translation>
    </message>
</context>
<context>
    <name>PromptModel</name>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>Gestern</translation>
    </message>
    <message>
        <source>Appended to today&apos;s %1</source>
        <translation>An den heutigen Eintrag in %1 angehängt</translation>
    </message>
    <message>
        <source>Saved today&apos;s to %1</source>
        <translation>Heutigen Eintrag in %1 gespeichert</translation>
    </message>
    <message>
        <source>Appended to yesterday&apos;s %1</source>
        <translation>An den gestrigen Eintrag in %1 angehängt</translation>
    </message>
    <message>
        <source>Saved yesterday&apos;s to %1</source>
        <translation>Gestrigen Eintrag in %1 gespeichert</translation>
    </message>
    <message>
        <source>Appended to %1&apos;s %2</source>
        <extracomment>%1 is a short date such as &quot;Mon 3 Mar&quot;, %2 the log&apos;s name.</extracomment>
        <translation>An den Eintrag vom %1 in %2 angehängt</translation>
    </message>
    <message>
        <source>Saved %1&apos;s to %2</source>
        <translation>Eintrag vom %1 in %2 gespeichert</translation>
    </message>
</context>
<context>
    <name>PromptPanel</name>
    <message>
        <source>Vellin</source>
        <translation>Vellin</translation>
    </message>
</context>
<context>
    <name>PromptTabButton</name>
    <message>
        <source>Folder not found</source>
        <translation>Ordner nicht gefunden</translation>
    </message>
    <message>
        <source>Entry owed</source>
        <translation>Eintrag fällig</translation>
    </message>
</context>
<context>
    <name>PromptTabStrip</name>
    <message>
        <source>Logs</source>
        <translation>Journale</translation>
    </message>
</context>
<context>
    <name>PromptView</name>
    <message>
        <source>No log has a folder yet.</source>
        <translation>Noch kein Journal hat einen Ordner.</translation>
    </message>
    <message>
        <source>Open Settings (gear, bottom left) and choose a folder for a log.</source>
        <translation>Öffnen Sie die Einstellungen (Zahnrad, unten links) und wählen Sie einen Ordner für ein Journal.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>Absenden</translation>
    </message>
    <message>
        <source>Submit (Ctrl+Return)</source>
        <translation>Absenden (Strg+Eingabe)</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Folder not found. Choose it in Settings.</source>
        <translation>Ordner nicht gefunden. Wählen Sie ihn in den Einstellungen.</translation>
    </message>
    <message>
        <source>%1 entry</source>
        <extracomment>The editor&apos;s name for screen readers; %1 is the log&apos;s name.</extracomment>
        <translation>Eintrag für %1</translation>
    </message>
</context>
<context>
    <name>SessionEndBlocks</name>
    <message>
        <source>An entry is still owed. Write it in Vellin, or pause shutdown blocking in Vellin&apos;s settings.</source>
        <translation>Ein Eintrag ist noch fällig. Schreiben Sie ihn in Vellin oder pausieren Sie das Blockieren des Herunterfahrens in Vellins Einstellungen.</translation>
    </message>
</context>
<context>
    <name>SettingsPane</name>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Logs</source>
        <translation>Journale</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <source>Remove this log?</source>
        <translation>Dieses Journal entfernen?</translation>
    </message>
    <message>
        <source>Remove the log “%1”?</source>
        <translation>Das Journal „%1“ entfernen?</translation>
    </message>
    <message>
        <source>Vellin Settings</source>
        <translation>Vellin-Einstellungen</translation>
    </message>
    <message>
        <source>Vellin</source>
        <translation>Vellin</translation>
    </message>
    <message>
        <source>Files already saved stay on disk.</source>
        <translation>Bereits gespeicherte Dateien bleiben erhalten.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
</context>
<context>
    <name>SettingsViewState</name>
    <message>
        <source>Couldn&apos;t turn the helper on (%1). If this keeps happening, log out and back in, then try again.</source>
        <translation>Der Hintergrunddienst konnte nicht eingeschaltet werden (%1). Falls das wieder passiert, melden Sie sich ab und wieder an und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>New log</source>
        <translation>Neues Journal</translation>
    </message>
    <message>
        <source>Another log already uses that folder. Each log needs its own folder.</source>
        <translation>Ein anderes Journal nutzt diesen Ordner bereits. Jedes Journal braucht einen eigenen Ordner.</translation>
    </message>
</context>
<context>
    <name>Submission</name>
    <message>
        <source>The last entry is not recorded yet: %1</source>
        <translation>Der letzte Eintrag ist noch nicht vermerkt: %1</translation>
    </message>
    <message>
        <source>Couldn&apos;t record the entry in Vellin&apos;s data folder: %1</source>
        <translation>Der Eintrag konnte nicht in Vellins Datenordner vermerkt werden: %1</translation>
    </message>
</context>
<context>
    <name>ToolMode</name>
    <message>
        <source>Usage: vellin [--register] [--unregister] [--status]

Keeps your daily written logs. Started without options, Vellin runs in the desktop
session; a second start brings the running copy forward.

These options open no window and need no display:
  --register    turn the background helper on: start it at login and now
  --unregister  turn the background helper off
  --status      only print the helper&apos;s status
  --help        print this help and exit
  --version     print the version and exit

The first three print one line &quot;status: on&quot;, &quot;status: off&quot;,
&quot;status: needs approval&quot; or &quot;status: missing&quot;, after a line &quot;error: reason&quot;
when a step fails.
</source>
        <extracomment>Keep &quot;status:&quot;, &quot;error:&quot; and the status words in English: scripts read them.</extracomment>
        <translation>Aufruf: vellin [--register] [--unregister] [--status]

Führt Ihre täglichen Journale. Ohne Optionen gestartet, läuft Vellin in der
Sitzung Ihrer Arbeitsumgebung; ein zweiter Start holt die laufende Kopie nach vorn.

Diese Optionen öffnen kein Fenster und brauchen keine Anzeige:
  --register    den Hintergrunddienst einschalten: beim Anmelden und jetzt starten
  --unregister  den Hintergrunddienst ausschalten
  --status      nur den Zustand des Hintergrunddienstes ausgeben
  --help        diese Hilfe ausgeben und beenden
  --version     die Version ausgeben und beenden

Die ersten drei geben eine Zeile &quot;status: on&quot;, &quot;status: off&quot;,
&quot;status: needs approval&quot; oder &quot;status: missing&quot; aus, davor eine Zeile
&quot;error: Grund&quot;, wenn ein Schritt scheitert.
</translation>
    </message>
    <message>
        <source>vellin %1 (build %2)</source>
        <translation>vellin %1 (Build %2)</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>vellin: no display to show the prompt on (DISPLAY and WAYLAND_DISPLAY are unset); start Vellin inside a desktop session, or use --status</source>
        <translation>vellin: kein Bildschirm, auf dem die Abfrage erscheinen kann (DISPLAY und WAYLAND_DISPLAY sind nicht gesetzt); starten Sie Vellin in einer Arbeitsumgebung oder verwenden Sie --status</translation>
    </message>
</context>
</TS>
