"""The Windows Installer package under Wine, as a player meets it, in one run: an older
release installed silently, this one over it, the game started from the Start-menu shortcut's
target and played, the older release refused over this one, this one removed; the prefix's
files and registry keys then compared with what they were before. Damaged packages come last:
each is refused with nothing installed.

LEMVARO_MSI names this release's .msi and LEMVARO_MSI_STAGE the files it was built from,
LEMVARO_VERSION its version, LEMVARO_OLDER_MSI an older release's (LEMVARO_OLDER_VERSION, built
for the tests from the same files plus one that this release no longer ships,
LEMVARO_OLDER_ONLY), LEMVARO_ICON the game's icon, LEMVARO_WINDOW_TEXT a Windows helper that
prints a window's texts; the rest is as for test_window (LEMVARO_LAUNCHER=wine, WINEPREFIX,
LEMVARO_ASSETS_TOOL, LEMVARO_LAYOUT).
"""
import filecmp
import getpass
import os
import re
import subprocess
import sys
import tempfile
import unittest

import pylnk  # Debian's python3-liblnk

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(1, os.path.join(sys.path[0], "..", "support"))  # helpers every suite shares
from solver import press  # noqa: E402
from test_window import reference_pictures  # noqa: E402
from waiting import STILL, wait_for, wait_until_still  # noqa: E402
from xsession import WINE, XSession  # noqa: E402
import layout  # noqa: E402

MSI = os.environ.get("LEMVARO_MSI", "")
OLDER_MSI = os.environ.get("LEMVARO_OLDER_MSI", "")
STAGE = os.environ.get("LEMVARO_MSI_STAGE", "")
OLDER_ONLY = os.environ.get("LEMVARO_OLDER_ONLY", "")
WINDOW_TEXT = os.environ.get("LEMVARO_WINDOW_TEXT", "")
VERSION = os.environ.get("LEMVARO_VERSION", "")
OLDER_VERSION = os.environ.get("LEMVARO_OLDER_VERSION", "")
ICON = os.environ.get("LEMVARO_ICON", "")

DRIVE_C = os.path.join(os.environ.get("WINEPREFIX", ""), "drive_c")


def _profile():
    """The user's profile folder in the prefix: the one beside Public."""
    users = os.path.join(DRIVE_C, "users")
    names = [n for n in os.listdir(users) if n != "Public"] if os.path.isdir(users) else []
    return os.path.join(users, names[0] if len(names) == 1 else getpass.getuser())


PROFILE = _profile()
FOLDER = os.path.join(PROFILE, "AppData", "Local", "Programs", "Lemvaro")
SHORTCUT = os.path.join(PROFILE, "AppData", "Roaming", "Microsoft", "Windows", "Start Menu",
                        "Programs", "Lemvaro.lnk")
# Where a per-user package's entry in Add or remove programs may be: Windows keeps it under
# HKCU, Wine under HKLM.
UNINSTALL_KEYS = [root + r"\Software\Microsoft\Windows\CurrentVersion\Uninstall"
                  for root in ("HKCU", "HKLM")]
# Where a package for one user writes in the registry, with Windows Installer's own books on
# its products and, under Wine, the entry: compared before and after. (The rest of HKLM,
# mostly the machine's COM classes, takes a long time to export and is not the user's.)
WATCHED_KEYS = ("HKCU", r"HKLM\Software\Microsoft")
# msiexec's exit codes, as a Linux process's status keeps them (their low byte).
ERROR_INSTALL_FAILURE = 1603 & 0xFF
# Folders Windows Installer keeps for every package it installs (its caches, the user's
# Programs folder) and leaves, empty, once the last is removed.
INSTALLER_FOLDERS = {
    os.path.relpath(os.path.dirname(FOLDER), DRIVE_C),
    os.path.relpath(os.path.join(PROFILE, "AppData", "Roaming", "Microsoft", "Installer"),
                    DRIVE_C),
    os.path.join("windows", "Installer"),
}
# A key named for one product, package, component or feature: a GUID, braced or packed.
GUID_NAMED = re.compile(r"^(\{[0-9A-F-]{36}\}|[0-9A-F]{32})$", re.IGNORECASE)


def unix_path(windows_path):
    """A path on the prefix's C: drive, as Linux sees it."""
    drive, rest = windows_path[:3], windows_path[3:]
    assert drive.upper() == "C:\\", windows_path
    return os.path.join(DRIVE_C, *rest.rstrip("\\").split("\\"))


def files():
    """Every file and folder on the C: drive, relative to it."""
    found = set()
    for top, dirs, names in os.walk(DRIVE_C):
        for name in dirs + names:
            found.add(os.path.relpath(os.path.join(top, name), DRIVE_C))
    return found


class InstallerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not WINE:
            raise unittest.SkipTest("the Windows package runs under Wine")
        cls.x = XSession()
        cls.pictures = reference_pictures(1)
        cls.tmp = tempfile.mkdtemp(prefix="lemvaro-msi-")

    @classmethod
    def tearDownClass(cls):
        cls.x.close()
        subprocess.run(["rm", "-rf", cls.tmp], check=True)

    def wine(self, *argv, check=True):
        run = subprocess.run(["wine", *argv], env=self.x.env, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, text=True)
        if check:
            self.assertEqual(run.returncode, 0, f"wine {' '.join(argv)}")
        return run

    def msiexec(self, *argv):
        return self.wine("msiexec", *argv, check=False).returncode

    def registry(self):
        """The watched registry keys, each with its values' lines."""
        keys, key = {}, None
        for root in WATCHED_KEYS:
            export = os.path.join(self.tmp, "registry.reg")
            self.wine("reg", "export", root, export, "/y")
            with open(export, encoding="utf-16") as f:
                for line in f.read().splitlines():
                    if line.startswith("["):
                        key = line.strip("[]")
                        keys[key] = set()
                    elif key is not None and line:
                        keys[key].add(line)
        return keys

    def entries(self):
        """The game's entries in Add or remove programs: {key: {value name: data}}."""
        found = {}
        for root in UNINSTALL_KEYS:
            out = self.wine("reg", "query", root, "/s", check=False).stdout
            key = None
            for line in out.splitlines():
                if line.startswith("HKEY_"):
                    key = line.strip()
                    found[key] = {}
                elif key and line.startswith("    "):
                    name, kind, *data = line.split(None, 2) + [""]
                    found[key][name] = data[0].strip()
        return {k: v for k, v in found.items() if v.get("DisplayName") == "Lemvaro"}

    def assertInstalled(self, version, extra=()):
        """One copy and one entry of that package, as a player finds them: returns the
        shortcut's target and the entry's key."""
        installed = sorted(os.listdir(FOLDER))
        shipped = sorted(os.listdir(STAGE) + list(extra))
        self.assertEqual(installed, shipped)
        _, mismatch, errors = filecmp.cmpfiles(FOLDER, STAGE, os.listdir(STAGE), shallow=False)
        self.assertEqual((mismatch, errors), ([], []), "installed files differ from the package's")
        # The Start-menu shortcut: the installed program, in its folder, with the game's icon.
        link = pylnk.file()
        link.open(SHORTCUT)
        try:
            target, icon = link.local_path, link.icon_location
            self.assertEqual(unix_path(target), os.path.join(FOLDER, "lemvaro.exe"))
            self.assertEqual(unix_path(link.working_directory), FOLDER)
            self.assertTrue(filecmp.cmp(unix_path(icon), ICON, shallow=False),
                            "the shortcut's icon is not the game's")
        finally:
            link.close()
        # One entry in Add or remove programs, with what it shows and no repair.
        entries = self.entries()
        self.assertEqual(len(entries), 1, entries)
        (key, entry), = entries.items()
        size = sum(os.path.getsize(os.path.join(FOLDER, n)) for n in installed)
        self.assertEqual(entry["DisplayVersion"], version)
        self.assertEqual(entry["Publisher"], "Lemvaro team")
        self.assertEqual(int(entry["Size"]), (size + 1023) // 1024)
        self.assertEqual(unix_path(entry["InstallLocation"]), FOLDER)
        self.assertEqual((entry["NoRepair"], entry["NoModify"]), ("0x1", "0x1"))
        self.assertEqual(entry["UninstallString"], "MsiExec.exe /X" + key.rsplit("\\", 1)[1])
        # The entry's icon is the product's, which Windows Installer keeps as it keeps the
        # shortcut's.
        product = key.rsplit("\\", 1)[1].strip("{}").split("-")
        packed = "".join(p[::-1] for p in product[:3]) + "".join(
            p[i + 1] + p[i] for p in product[3:] for i in range(0, len(p), 2))
        out = self.wine("reg", "query", r"HKCU\Software\Microsoft\Installer\Products" + "\\" +
                        packed, "/v", "ProductIcon").stdout
        self.assertEqual(out.split("REG_SZ", 1)[1].strip(), icon)
        return target, key

    def play(self, target):
        """Starts the program as the shortcut would and presses Z, which jumps right."""
        proc = self.x.start_program([target], cwd=FOLDER)
        try:
            window = self.x.wait_for_window(layout.CAPTION, pid=proc.pid)
            _, (left, top) = wait_until_still(
                lambda: self.x.root_position(window), "the window to settle with its board",
                STILL, ready=lambda at: self.tile(at, 0) == 0)
            x, y = layout.centre(layout.TILES[25])
            self.x.click(left + x, top + y)
            after = press(list(range(28)), 25)
            wait_for(lambda: [self.tile((left, top), k) for k in (25, 26, 27)] == after[25:28],
                     "Z to jump right")
            self.x.close_window(window)
        finally:
            self.x.stop(proc)

    def tile(self, at, k):
        left, top = at
        x, y, w, h = layout.TILES[k]
        shot = self.x.screenshot(left + x, top + y, w, h)
        return next((v for v, picture in enumerate(self.pictures) if shot == picture), None)

    def refused_downgrade(self):
        """The older release over this one: Windows Installer's box says why, then stops."""
        proc = self.x.start_program(["msiexec", "/i", OLDER_MSI, "/qb"])
        try:
            box = self.x.wait_for_window("Install Failed")
            texts = self.wine(WINDOW_TEXT, "Install Failed").stdout
            self.assertIn("A newer version of Lemvaro is already installed.", texts)
            self.x.close_window(box)
            self.assertEqual(proc.wait(timeout=30), ERROR_INSTALL_FAILURE)
        finally:
            self.x.stop(proc)

    def test_install_play_upgrade_and_remove(self):
        files_before, registry_before = files(), self.registry()
        try:
            self.assertEqual(self.msiexec("/i", OLDER_MSI, "/qn"), 0)
            _, older = self.assertInstalled(OLDER_VERSION, extra=[OLDER_ONLY])
            # This release over it replaces it: its files (the one this release no longer
            # ships too) and its entry.
            self.assertEqual(self.msiexec("/i", MSI, "/qn"), 0)
            target, entry = self.assertInstalled(VERSION)
            self.assertNotEqual(entry, older)
            self.play(target)
            self.refused_downgrade()
            self.assertInstalled(VERSION)
        finally:
            removed = self.msiexec("/x", MSI, "/qn")
        self.assertEqual(removed, 0)
        # Nothing of the game is left: no file, folder or shortcut; of the folders Windows
        # Installer keeps for its packages, nothing but the empty folders; no key named for
        # the game or for its product, package or components, and no value that names it.
        left = files() - files_before
        self.assertLessEqual(left, INSTALLER_FOLDERS)
        for folder in left:
            self.assertEqual(os.listdir(os.path.join(DRIVE_C, folder)), [], folder)
        registry_after = self.registry()
        new_keys = set(registry_after) - set(registry_before)
        self.assertEqual([k for k in new_keys if GUID_NAMED.match(k.rsplit("\\", 1)[1])
                          or "lemvaro" in k.lower()], [])
        new_values = [line for key, lines in registry_after.items()
                      for line in lines - registry_before.get(key, set())]
        self.assertEqual([line for line in new_values if "lemvaro" in line.lower()], [])

        # A damaged package: cut short (as a download that stopped), or with bytes overwritten
        # in its files' cabinet. msiexec refuses each and nothing of the game is installed.
        with open(MSI, "rb") as f:
            package = f.read()
        middle = len(package) // 2
        damaged = {"cut short": package[:middle],
                   "overwritten": package[:middle] + b"\xff" * 4096 + package[middle + 4096:]}
        for name, data in damaged.items():
            with self.subTest(damage=name):
                path = os.path.join(self.tmp, "damaged.msi")
                with open(path, "wb") as f:
                    f.write(data)
                self.assertNotEqual(self.msiexec("/i", path, "/qn"), 0)
                self.assertFalse(os.path.exists(FOLDER))
                self.assertFalse(os.path.exists(SHORTCUT))
                self.assertEqual(self.entries(), {})


if __name__ == "__main__":
    unittest.main()
