# The Debian package: `cpack -G DEB` in a build folder configured for Release (scripts/package).

set(CPACK_PACKAGE_NAME quelta)
set(CPACK_PACKAGE_VENDOR "Undrovich Quelta")
set(CPACK_PACKAGE_CONTACT "Undrovich Quelta <quelta@users.noreply.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "chat companion in Russian that learns from every conversation")
set(CPACK_PACKAGE_DESCRIPTION
    "You type a phrase, Quelta answers from its phrase files and learns from what you say:\n\
unknown phrases become new keys of its knowledge base, and your answers become its answers.\n\
Each user gets a working folder of their own, set up from the shipped Base on first start.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY quelta)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Qt 6 libraries come from the binaries themselves; the X11 platform plugin ships with
# libqt6gui6. The window's font is Liberation Sans.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")

include(CPack)
