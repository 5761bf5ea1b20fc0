# The Debian package, built by CPack from the install rules (scripts/package):
# koten_<version>_<arch>.deb installing under /usr. Library dependencies come
# from dpkg-shlibdeps; what it cannot see is named here: the web engine's
# helper process and the fonts the book is shown in.
set(KOTEN_PACKAGE_MAINTAINER "Koten developers <koten@example.org>" CACHE STRING
    "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME koten)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${KOTEN_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reader and full-text search for a large classical Chinese work")
set(CPACK_PACKAGE_DESCRIPTION
    "Koten searches one large classical Chinese work (keywords with AND or OR, gaps and wildcards, variant
characters taken as one), shows each result page with every hit marked and numbered, browses volume by
volume from a contents tree, and copies and prints. koten-tool does the same on the command line and
builds the book. The book itself is not in this package: scripts/dataset --user of the Koten sources
builds the default book into ~/.local/share/koten/book.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6webenginecore6-bin, fonts-noto-cjk, fonts-hanazono")
# Qt's own dialog texts in Chinese.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
