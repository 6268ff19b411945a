"""Checks the winget manifest the build wrote against the .msi it describes: the three files
of one package and version, each of its type and schema version, the installer's SHA-256 and
the product and upgrade codes the package itself holds (read with msitools' msiinfo).

    check_winget.py WINGET_FOLDER PACKAGE.msi VERSION
"""
import hashlib
import os
import subprocess
import sys
import unittest

import yaml  # Debian's python3-yaml

FOLDER, MSI, VERSION = (sys.argv[1:4] + ["", "", ""])[:3]


def msi_properties():
    out = subprocess.run(["msiinfo", "export", MSI, "Property"], check=True,
                         stdout=subprocess.PIPE, text=True).stdout
    return dict(line.split("\t", 1) for line in out.splitlines()[3:] if "\t" in line)


class WingetManifestTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.manifests = {}
        for name in sorted(os.listdir(FOLDER)):
            with open(os.path.join(FOLDER, name), encoding="utf-8") as f:
                manifest = yaml.safe_load(f)
            cls.manifests[manifest["ManifestType"]] = manifest

    def test_one_package_and_version_in_three_files(self):
        self.assertEqual(sorted(self.manifests), ["defaultLocale", "installer", "version"])
        schemas = {m["ManifestVersion"] for m in self.manifests.values()}
        self.assertEqual(len(schemas), 1, schemas)
        for manifest in self.manifests.values():
            self.assertEqual(manifest["PackageIdentifier"], "LemvaroTeam.Lemvaro")
            self.assertEqual(str(manifest["PackageVersion"]), VERSION)
        self.assertEqual(self.manifests["version"]["DefaultLocale"],
                         self.manifests["defaultLocale"]["PackageLocale"])

    def test_installer_is_this_package(self):
        installer = self.manifests["installer"]
        (entry,) = installer["Installers"]
        with open(MSI, "rb") as f:
            digest = hashlib.sha256(f.read()).hexdigest().upper()
        self.assertEqual(entry["InstallerSha256"], digest)
        self.assertTrue(entry["InstallerUrl"].endswith("/" + os.path.basename(MSI)))
        properties = msi_properties()
        self.assertEqual(installer["ProductCode"], properties["ProductCode"])
        (apps,) = installer["AppsAndFeaturesEntries"]
        self.assertEqual(apps["ProductCode"], properties["ProductCode"])
        self.assertEqual(apps["UpgradeCode"], properties["UpgradeCode"])
        self.assertEqual(str(apps["DisplayVersion"]), properties["ProductVersion"])
        self.assertEqual(apps["Publisher"], properties["Manufacturer"])
        self.assertEqual(installer["Scope"], "user")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
