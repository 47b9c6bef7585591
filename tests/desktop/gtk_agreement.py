"""The desktop's settings as the program reads them, held against real
GTK 3 on each case of a table: gtk-3.0/settings.ini files, and XSETTINGS
properties published by a manager of the test's own (xsettings_manager)
while a settings.ini is there too. Per case, in a home of its own, GTK's
Gtk.Settings (python3-gi, a fresh process) gives gtk-theme-name and
gtk-application-prefer-dark-theme, and the program's own code
(desktop_reader) what it reads; both must agree, and the program must be
dark exactly where GTK's settings name a dark theme or prefer dark. Also
where the program looks for settings.ini, against GLib's own answer, with
HOME and XDG_CONFIG_HOME unset, empty or set.

Usage: gtk_agreement.py DESKTOP_READER XSETTINGS_MANAGER (needs DISPLAY:
run by on_xvfb.sh)
"""

import json
import os
import struct
import subprocess
import sys
import tempfile

READER, MANAGER = sys.argv[1], sys.argv[2]

# GTK's answer, in a process of its own: Gtk.Settings is read once per process.
GTK_PROBE = r"""
import json, gi
gi.require_version('Gtk', '3.0')
from gi.repository import GLib, Gtk
s = Gtk.Settings.get_default()
try:
    theme = s.props.gtk_theme_name
except UnicodeDecodeError:
    theme = '<not UTF-8>'
print(json.dumps({'theme': theme, 'prefer': s.props.gtk_application_prefer_dark_theme,
                  'path': GLib.get_user_config_dir() + '/gtk-3.0/settings.ini'}))
"""


# XSETTINGS properties, byte by byte as the protocol lays them out.
def pad(b):
    return b + b'\0' * (-len(b) % 4)


def head(kind, name, o='<'):
    return struct.pack(o + 'BxH', kind, len(name)) + pad(name) + struct.pack(o + 'I', 1)


def string(name, value, o='<'):
    return head(1, name, o) + struct.pack(o + 'I', len(value)) + pad(value)


def integer(name, value, o='<'):
    return head(0, name, o) + struct.pack(o + 'i', value)


def colour(name):
    return head(2, name) + struct.pack('<HHHH', 1, 2, 3, 4)


def prop(entries, count=None, o='<'):
    order = b'\0' if o == '<' else b'\1'
    return order + b'\0\0\0' + struct.pack(o + 'II', 7, len(entries) if count is None else count) + b''.join(entries)


T = b'Net/ThemeName'
FONT = string(b'Gtk/FontName', b'Sans 10')
INI_DARK = b'[Settings]\ngtk-theme-name=Adwaita-dark\n'
INI_PREFER = b'[Settings]\ngtk-application-prefer-dark-theme=1\n'
INI_BOTH = b'[Settings]\ngtk-theme-name=Adwaita-dark\ngtk-application-prefer-dark-theme=1\n'

# name: (settings.ini or None, XSETTINGS property or None, the manager's options)
CASES = {
    'no settings.ini': (None, None, []),
    'empty settings.ini': (b'', None, []),
    'dark theme': (INI_DARK, None, []),
    'prefer dark 1': (INI_PREFER, None, []),
    'prefer dark true': (b'[Settings]\ngtk-application-prefer-dark-theme=true\n', None, []),
    'prefer dark TRUE': (b'[Settings]\ngtk-application-prefer-dark-theme=TRUE\n', None, []),
    'prefer dark True': (b'[Settings]\ngtk-application-prefer-dark-theme=True\n', None, []),
    'prefer dark yes': (b'[Settings]\ngtk-application-prefer-dark-theme=yes\n', None, []),
    'prefer dark, blanks': (b'[Settings]\ngtk-application-prefer-dark-theme = true \n', None, []),
    'prefer dark, a comment after': (b'[Settings]\ngtk-application-prefer-dark-theme=1 # dark\n', None, []),
    'prefer dark, then TRUE': (INI_PREFER + b'gtk-application-prefer-dark-theme=TRUE\n', None, []),
    'junk line': (b'[Settings]\njunk\ngtk-theme-name=Adwaita-dark\n', None, []),
    'junk line last': (INI_PREFER + b'junk\n', None, []),
    'comment by ;': (b'[Settings]\n;c\n' + INI_DARK[11:], None, []),
    'key missing': (b'[Settings]\n=x\n' + INI_DARK[11:], None, []),
    'byte order mark': (b'\xef\xbb\xbf' + INI_DARK, None, []),
    'theme not UTF-8': (b'[Settings]\ngtk-theme-name=\xff-dark\n', None, []),
    'theme not UTF-8, prefer dark': (b'[Settings]\ngtk-theme-name=\xff-dark\n' + INI_PREFER[11:], None, []),
    'escapes': (b'[Settings]\ngtk-theme-name=Adwaita\\\\s-dark\n', None, []),
    'theme, blanks and CRLF': (b'  [Settings]\r\n gtk-theme-name = Adwaita-dark \r\n', None, []),
    'theme up to a NUL': (b'[Settings]\ngtk-theme-name=Adwaita\0-dark\n', None, []),
    'theme twice': (INI_DARK + b'gtk-theme-name=Adwaita\n', None, []),
    'other group, then Settings twice': (b'[Other]\nx=1\n' + INI_DARK + INI_PREFER, None, []),
    'group of another case': (b'[settings]\n' + INI_DARK[11:], None, []),
    'a key GTK does not know': (b'[Settings]\ngtk-no-such-key=1\n' + INI_DARK[11:], None, []),
    'no end of line': (INI_DARK[:-1], None, []),

    'manager: dark': (None, prop([string(T, b'Adwaita-dark')]), []),
    'manager: light over settings.ini dark': (INI_DARK, prop([FONT, string(T, b'Adwaita')]), []),
    'manager: light, settings.ini prefers dark': (INI_PREFER, prop([string(T, b'Adwaita')]), []),
    'manager: most significant first': (None, prop([string(T, b'Adwaita-dark', '>')], o='>'), []),
    'manager: no theme': (INI_DARK, prop([FONT]), []),
    'manager: empty theme': (INI_DARK, prop([string(T, b'')]), []),
    'manager: empty theme, prefer dark': (INI_BOTH, prop([string(T, b'')]), []),
    'manager: theme cut short': (INI_DARK, prop([string(T, b'Adwaita')])[:-4], []),
    'manager: theme padding missing': (INI_DARK, prop([string(T, b'Adwaita')])[:-1], []),
    'manager: theme as an integer': (INI_DARK, prop([integer(T, 1)]), []),
    'manager: theme as a colour': (INI_DARK, prop([colour(T)]), []),
    'manager: theme past 4 MiB': (INI_DARK, prop([string(b'Gtk/Big', b'x' * (5 << 20)), string(T, b'Adwaita')]), []),
    'manager: theme twice': (INI_PREFER, prop([string(T, b'Adwaita-dark'), string(T, b'Adwaita')]), []),
    'manager: theme twice, dark last': (None, prop([string(T, b'Adwaita'), string(T, b'Adwaita-dark')]), []),
    'manager: font twice': (INI_DARK, prop([FONT, FONT, string(T, b'Adwaita')]), []),
    'manager: unknown name twice': (INI_DARK, prop([string(b'X/Own', b'a'), string(b'X/Own', b'b'),
                                                    string(T, b'Adwaita')]), []),
    'manager: NUL after a dark theme': (None, prop([string(T, b'Adwaita-dark\0x')]), []),
    'manager: NUL inside a dark theme': (None, prop([string(T, b'Adwaita\0-dark')]), []),
    'manager: name up to a NUL': (INI_DARK, prop([string(T + b'\0', b'Adwaita')]), []),
    'manager: theme not UTF-8': (INI_DARK, prop([string(T, b'\xff-dark')]), []),
    'manager: count past the settings': (INI_DARK, prop([string(T, b'Adwaita')], count=5), []),
    'manager: count short of the theme': (INI_DARK, prop([FONT, string(T, b'Adwaita')], count=1), []),
    'manager: byte order 2': (INI_DARK, b'\2' + prop([string(T, b'Adwaita')])[1:], []),
    'manager: format 32': (INI_DARK, prop([string(T, b'Adwaita')]), ['--format', '32']),
    'manager: format 16': (INI_DARK, prop([string(T, b'Adwaita')]), ['--format', '16']),
    # A property of another type is left out: Qt's own xcb plugin (6.4),
    # reading it as the program starts, asks for the rest of it forever.
}


def dark_name(name):
    """The program's rule for a dark theme's name (darkThemeName)."""
    return name is not None and name.lower().endswith(('-dark', ':dark'))


def environment(home, config):
    env = {k: v for k, v in os.environ.items()
           if k not in ('GTK_THEME', 'DBUS_SESSION_BUS_ADDRESS', 'QT_QPA_PLATFORMTHEME', 'XDG_CURRENT_DESKTOP',
                        'WAYLAND_DISPLAY', 'GTK_MODULES', 'GTK_DEBUG')}
    env.update(QT_QPA_PLATFORM='xcb', LC_ALL='C.UTF-8', GSETTINGS_BACKEND='memory', NO_AT_BRIDGE='1')
    for name, value in (('HOME', home), ('XDG_CONFIG_HOME', config)):
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    return env


def answers(env):
    gtk = subprocess.run(['/usr/bin/python3', '-c', GTK_PROBE], env=env, capture_output=True, timeout=30)
    ours = subprocess.run([READER], env=env, capture_output=True, timeout=30)
    if gtk.returncode != 0 or ours.returncode != 0:
        raise RuntimeError('GTK: %s\nprogram: %s' % (gtk.stderr.decode(errors='replace')[-600:],
                                                       ours.stderr.decode(errors='replace')[-600:]))
    return json.loads(gtk.stdout), json.loads(ours.stdout)


def run_case(ini, prop_bytes, options, default_theme):
    with tempfile.TemporaryDirectory() as home:
        config = os.path.join(home, 'config')
        os.makedirs(os.path.join(config, 'gtk-3.0'))
        if ini is not None:
            with open(os.path.join(config, 'gtk-3.0', 'settings.ini'), 'wb') as f:
                f.write(ini)
        manager = None
        if prop_bytes is not None:
            with open(os.path.join(home, 'xsettings'), 'wb') as f:
                f.write(prop_bytes)
            manager = subprocess.Popen([MANAGER] + options + [os.path.join(home, 'xsettings')],
                                       stdin=subprocess.PIPE, stdout=subprocess.PIPE)
            if manager.stdout.readline().strip() != b'ready':
                raise RuntimeError('the XSETTINGS manager did not start')
        try:
            gtk, ours = answers(environment(home, config))
        finally:
            if manager is not None:
                manager.stdin.close()
                manager.wait(10)
    # GTK's theme name is the manager's where it gives one, else settings.ini's, else GTK's own default.
    theme = ours['xsettingsTheme'] if ours['xsettingsTheme'] is not None else ours['iniTheme']
    gtk_theme = gtk['theme']
    if gtk_theme is None or gtk_theme == '<not UTF-8>':
        gtk_theme = ''  # no theme GTK finds: the program takes it as the empty name
    wrong = []
    if (theme if theme is not None else default_theme) != gtk_theme:
        wrong.append('theme %r, GTK %r' % (theme, gtk['theme']))
    if ours['iniPrefersDark'] != gtk['prefer']:
        wrong.append('prefers dark %s, GTK %s' % (ours['iniPrefersDark'], gtk['prefer']))
    gtk_dark = gtk['prefer'] or dark_name(gtk_theme)
    if ours['dark'] != gtk_dark:
        wrong.append('dark %s, by GTK\'s settings %s' % (ours['dark'], gtk_dark))
    return wrong


def main():
    failures = 0
    default_theme = None
    for name, (ini, prop_bytes, options) in CASES.items():
        if default_theme is None:  # the first case gives GTK's default theme
            with tempfile.TemporaryDirectory() as home:
                default_theme = answers(environment(home, home))[0]['theme']
        try:
            wrong = run_case(ini, prop_bytes, options, default_theme)
        except (RuntimeError, subprocess.TimeoutExpired, ValueError) as e:
            wrong = ['%s' % e]
        print('%s %s%s' % ('FAIL' if wrong else 'ok  ', name, ': ' + '; '.join(wrong) if wrong else ''))
        failures += bool(wrong)

    # Where settings.ini is looked for: as GLib looks, HOME and
    # XDG_CONFIG_HOME each unset, empty or set (an empty HOME with no
    # XDG_CONFIG_HOME: the password database's home, where nothing is written).
    with tempfile.TemporaryDirectory() as home:
        for env_home in (None, '', home):
            for env_config in (None, '', os.path.join(home, 'config')):
                label = 'folder: HOME %s, XDG_CONFIG_HOME %s' % (
                    'unset' if env_home is None else repr(env_home)[:8],
                    'unset' if env_config is None else repr(env_config)[:8])
                gtk, ours = answers(environment(env_home, env_config))
                wrong = ours['path'] != gtk['path']
                print('%s %s%s' % ('FAIL' if wrong else 'ok  ', label,
                                   ': %s, GLib %s' % (ours['path'], gtk['path']) if wrong else ''))
                failures += wrong
    print('%d of %d cases differ from GTK' % (failures, len(CASES) + 9))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
