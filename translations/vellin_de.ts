<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AboutBox</name>
    <message>
        <source>About Vellin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vellin icon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vellin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1 (build %2)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AboutPane</name>
    <message>
        <source>Support address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Support:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vellin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Homepage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Links</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AboutText</name>
    <message>
        <source>Keeps your daily written logs, one entry a day.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vellin is free software under the GNU General Public License, version 3 or later (GPL-3.0-or-later).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AppDelegate</name>
    <message>
        <source>Unsent draft of %1 kept in %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%1 (and %n more)</source>
        <extracomment>%1 is the notice of the first kept draft, %n the number of other drafts.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Draft restored from your Desktop: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This log no longer exists.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, but couldn&apos;t record it: %2. Vellin will record it once it can.</source>
        <extracomment>%1 is the sentence saying what was saved, %2 why it is not recorded yet.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t write to the folder: %1. Draft saved to your Desktop.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder not found. Draft saved to your Desktop.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Draft couldn&apos;t be saved. Set a destination in Settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vellin is updated by your system</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vellin comes from your system&apos;s package manager, which installs its updates together with the rest of your software. Use your desktop&apos;s software updater to check for a newer version.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vellin needs to run in the background</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This lets Vellin open when your entry is due, and reopen if you quit it early. It never uses the network. You can pause it any time in Settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn On</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not Now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t turn on the helper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1

You can try again in Vellin Settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>One more step</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your desktop has switched off Vellin&apos;s background helper. Turn it on again in your desktop&apos;s startup applications settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Startup Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Later</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prepare Vellin for uninstalling?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vellin will quit and show its program file. Remove it with your package manager, or delete it there. Your log files are never touched.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit and Show Program File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t turn off the helper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1

Remove Vellin from your desktop&apos;s startup applications, then try again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AppMenu</name>
    <message>
        <source>About Vellin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit Vellin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vellin</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AutostartEntry</name>
    <message>
        <source>Couldn&apos;t create the autostart folder %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t write the autostart entry %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The helper&apos;s path %1 cannot be written into an autostart entry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t remove the autostart entry %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AutostartLoginItem</name>
    <message>
        <source>Vellin&apos;s background helper was not found at %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The helper is registered but could not be started: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EntryFile</name>
    <message>
        <source>Couldn&apos;t write “%1”: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No folder chosen for this log yet. Choose one in Settings (Ctrl+,).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder not found. Choose it again in Settings (Ctrl+,).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t write to the folder: %1. Choose another in Settings (Ctrl+,).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GeneralPane</name>
    <message>
        <source>Your desktop has switched off background reminders.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background reminders are off. Prompts and relaunching won&apos;t work.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background component missing. Please reinstall Vellin.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Startup Settings…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn On</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prompt time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(24-hour)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Today&apos;s entry is asked for from this time. A missed day is asked for right away.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schedule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause all enforcement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause shutdown blocking only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Includes scheduled prompts, relaunching and shutdown blocking.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normally, logout, restart and shutdown wait until your entry is submitted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enforcement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prepare to Uninstall…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run this first, then remove Vellin with your package manager. Your log files are never touched.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LogicalDay</name>
    <message>
        <source>dddd d MMMM yyyy</source>
        <extracomment>The date above a day&apos;s entries, as a QLocale date format: weekday, day, month, year.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ddd d MMM</source>
        <extracomment>A short date in the prompt&apos;s tabs and notices, as a QLocale date format.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LogsPane</name>
    <message>
        <source>File format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the folder where this log&apos;s files are saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Up to %n</source>
        <comment>logs</comment>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Name (up to %n characters)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This folder was not found. Choose it again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Required (enforced every day)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a folder first. Only logs with a folder can be required.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Markdown (.md)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plain text (.txt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Template for new entries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Applies to new entries. Switching in the middle of a day starts a second file for that day.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Applies the next time the panel opens. Drafts already started aren&apos;t changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select a log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, no folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a folder for this log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, folder not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This log&apos;s folder was not found. Choose it again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No folder chosen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PromptModel</name>
    <message>
        <source>Today</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Appended to today&apos;s %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved today&apos;s to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Appended to yesterday&apos;s %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved yesterday&apos;s to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Appended to %1&apos;s %2</source>
        <extracomment>%1 is a short date such as &quot;Mon 3 Mar&quot;, %2 the log&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved %1&apos;s to %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PromptPanel</name>
    <message>
        <source>Vellin</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PromptTabButton</name>
    <message>
        <source>Folder not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entry owed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PromptTabStrip</name>
    <message>
        <source>Logs</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PromptView</name>
    <message>
        <source>No log has a folder yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Settings (gear, bottom left) and choose a folder for a log.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Submit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Submit (Ctrl+Return)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder not found. Choose it in Settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 entry</source>
        <extracomment>The editor&apos;s name for screen readers; %1 is the log&apos;s name.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SessionEndBlocks</name>
    <message>
        <source>An entry is still owed. Write it in Vellin, or pause shutdown blocking in Vellin&apos;s settings.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsPane</name>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <source>Remove this log?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove the log “%1”?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vellin Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vellin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files already saved stay on disk.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsViewState</name>
    <message>
        <source>Couldn&apos;t turn the helper on (%1). If this keeps happening, log out and back in, then try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Another log already uses that folder. Each log needs its own folder.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Submission</name>
    <message>
        <source>The last entry is not recorded yet: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t record the entry in Vellin&apos;s data folder: %1</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>vellin %1 (build %2)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
