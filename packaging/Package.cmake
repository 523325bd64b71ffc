# SPDX-License-Identifier: MIT
# The Debian package: `cpack -G DEB` in a build folder configured for Release (scripts/package).

set(CPACK_PACKAGE_NAME quelta)
set(CPACK_PACKAGE_VENDOR "Undrovich Quelta")
set(CPACK_PACKAGE_CONTACT "${QUELTA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "chat companion in Russian that learns from every conversation")
# Lines of at most 79 characters, as lintian wants them for an 80-column terminal.
set(CPACK_PACKAGE_DESCRIPTION
    "You type a phrase in Russian and Quelta answers from its phrase files.\n\
It learns from what you say: a phrase it does not know becomes a new key of\n\
its knowledge base, and your answers to its replies become its answers.\n\
.\n\
Type quelta or choose Quelta in the menu: each user gets a working folder of\n\
their own, set up from the shipped knowledge base on first start and never\n\
overwritten afterwards. quelta-base looks into the phrase files, checks them\n\
and repairs them from a terminal.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY quelta)
set(CPACK_STRIP_FILES ON)
# Independent of the umask of whoever builds the package.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Not games: a game in Debian lives in /usr/games, and quelta-base is a tool for the phrase
# files that belongs in /usr/bin beside the command that starts the window.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Qt 6 libraries come from the binaries themselves; the X11 platform plugin ships with
# libqt6gui6. The window's font is Liberation Sans; Qt's own buttons and dialogs speak Russian
# through Qt's translations.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-translations-l10n")

include(CPack)
