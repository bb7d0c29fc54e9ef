# The pictures of the toolbar, the menus and the calendar chooser: taken from
# Debian's Tango icon theme (public domain, package tango-icon-theme, installed
# by scripts/bootstrap) while cmake runs, in 16 and 32 pixels, under the names
# the program asks for. They travel with the program (the folder "bilder" of
# the program folder), so the theme need not be installed where it runs.
#
#   <name>=<folder of the theme>/<picture of the theme>
set(QUARN_BILDER
  # toolbar
  Beenden=actions/system-log-out
  Online=status/network-transmit-receive
  Statistik=mimetypes/x-office-presentation
  Wechselkurse=apps/accessories-calculator
  Sichern=actions/document-save
  Layover=actions/go-home
  Globus=apps/internet-web-browser
  Partner=actions/view-refresh
  MonatLinks=actions/go-previous
  MonatRechts=actions/go-next
  MonatListe=actions/go-down
  Heute=apps/office-calendar
  # the import and export list
  Outlook=apps/internet-mail
  Google=categories/applications-internet
  Live=status/weather-few-clouds
  ICloud=status/weather-overcast
  ICal=mimetypes/x-office-calendar
  Excel=mimetypes/x-office-spreadsheet
  Text=mimetypes/text-x-generic
  ImportICal=actions/appointment-new
  ImportPDF=actions/document-open
  # menus
  Eintrag=actions/list-add
  Geburtstag=emblems/emblem-favorite
  Suchen=actions/edit-find
  Wiederherstellen=actions/edit-undo
  Pruefen=actions/system-search
  Drucken=actions/document-print
  Vorschau=actions/document-print-preview
  Update=apps/system-software-update
  AirportListe=mimetypes/x-office-address-book
  Einstellungen=categories/preferences-system
  Neuigkeiten=apps/help-browser
  Tipps=status/dialog-information
  # the calendar chooser
  Ablage=places/network-server
  Kalender=mimetypes/x-office-calendar
  KalenderGewaehlt=apps/office-calendar
)
set(QUARN_BILDER_THEMA /usr/share/icons/Tango)
