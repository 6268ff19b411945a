"""Sets a Windows Installer package's summary information to what the build chose: its
package code (the revision number) and the times it was created and last saved.

    msi_summary.py PACKAGE.msi {PACKAGE-CODE} SOURCE_DATE_EPOCH

wixl writes the current time and a random package code there, so that two builds of one
commit would differ in those bytes alone. Uses libmsi (msitools) through GObject
introspection: Debian's gir1.2-libmsi-1.0 and python3-gi.
"""
import sys

import gi

gi.require_version("Libmsi", "1.0")
from gi.repository import Libmsi  # noqa: E402

# A FILETIME counts 100 ns steps from 1601-01-01; Unix time seconds from 1970-01-01.
FILETIME_AT_UNIX_EPOCH = 116444736000000000


def main(path, package_code, epoch):
    database = Libmsi.Database.new(path, Libmsi.DbFlags.TRANSACT, None)
    summary = Libmsi.SummaryInfo.new(database, 3)
    summary.set_string(Libmsi.Property.UUID, package_code)
    filetime = FILETIME_AT_UNIX_EPOCH + int(epoch) * 10_000_000
    summary.set_filetime(Libmsi.Property.CREATED_TM, filetime)
    summary.set_filetime(Libmsi.Property.LASTSAVED_TM, filetime)
    summary.persist()
    database.commit()


if __name__ == "__main__":
    main(*sys.argv[1:])
