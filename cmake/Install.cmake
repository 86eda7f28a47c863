# The installed layout (`cmake --install <build> --prefix P`) and the .deb (`cpack -G DEB`):
#   P/lib/tavimo/tavimo        the program, in a folder of its own because it reads
#   P/lib/tavimo/version.ini   version.ini from the folder it runs from
#   P/bin/tavimo               -> ../lib/tavimo/tavimo (the program folder is found through
#                              /proc/self/exe, which resolves the link)
#   P/share/applications/, P/share/icons/hicolor/scalable/apps/, P/share/metainfo/
#   P/lib/systemd/user/tavimo.service, tavimo.timer   the daily run, shipped but not enabled
#   P/share/man/man1/tavimo.1.gz, P/share/doc/tavimo/copyright, changelog.Debian.gz
# Only the program is installed: the demo site, the tests and the benchmarks are development tools.
set(TAVIMO_APP_ID io.github.brenhold.Tavimo)
set(TAVIMO_PROGRAM_DIR lib/tavimo)

install(TARGETS tavimo RUNTIME DESTINATION ${TAVIMO_PROGRAM_DIR})
# The build writes version.ini beside the built program; ship that very file.
install(FILES $<TARGET_FILE_DIR:tavimo>/version.ini DESTINATION ${TAVIMO_PROGRAM_DIR})

# A relative link made once in the build tree; installing it copies the link itself, so it
# works under any prefix and inside the package's staging folder alike.
set(TAVIMO_LAUNCHER ${CMAKE_BINARY_DIR}/install-launcher/tavimo)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install-launcher)
file(CREATE_LINK ../${TAVIMO_PROGRAM_DIR}/tavimo ${TAVIMO_LAUNCHER} SYMBOLIC)
install(FILES ${TAVIMO_LAUNCHER} DESTINATION bin)

install(FILES ${PROJECT_SOURCE_DIR}/assets/${TAVIMO_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/assets/${TAVIMO_APP_ID}.svg
        DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/assets/${TAVIMO_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# The user service names the launcher by its absolute path under the prefix the tree is
# installed to, which is known only at install time (--prefix, or /usr inside the package).
install(CODE "
  set(TAVIMO_EXEC \"\${CMAKE_INSTALL_PREFIX}/bin/tavimo\")
  set(unit \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/systemd/user/tavimo.service\")
  message(STATUS \"Installing: \${unit}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/assets/tavimo.service.in\" \"\${unit}\" @ONLY)
")
install(FILES ${PROJECT_SOURCE_DIR}/assets/tavimo.timer DESTINATION lib/systemd/user)

# The manual page and the Debian changelog go in compressed, as Debian wants them; -n keeps
# the name and time out, so the same sources give the same bytes. Built with the program,
# because the package is made from the program's target alone (scripts/package.sh).
set(TAVIMO_DOC_DIR ${CMAKE_BINARY_DIR}/install-docs)
set(TAVIMO_MAN_PAGE ${TAVIMO_DOC_DIR}/tavimo.1.gz)
set(TAVIMO_CHANGELOG ${TAVIMO_DOC_DIR}/changelog.Debian.gz)
add_custom_command(OUTPUT ${TAVIMO_MAN_PAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVIMO_DOC_DIR}
  COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/assets/tavimo.1 > ${TAVIMO_MAN_PAGE}
  DEPENDS ${PROJECT_SOURCE_DIR}/assets/tavimo.1 VERBATIM)
add_custom_command(OUTPUT ${TAVIMO_CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVIMO_DOC_DIR}
  COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/assets/debian/changelog > ${TAVIMO_CHANGELOG}
  DEPENDS ${PROJECT_SOURCE_DIR}/assets/debian/changelog VERBATIM)
add_custom_target(tavimo_install_docs DEPENDS ${TAVIMO_MAN_PAGE} ${TAVIMO_CHANGELOG})
add_dependencies(tavimo tavimo_install_docs)
install(FILES ${TAVIMO_MAN_PAGE} DESTINATION share/man/man1)
install(FILES ${PROJECT_SOURCE_DIR}/assets/debian/copyright ${TAVIMO_CHANGELOG}
        DESTINATION share/doc/tavimo)

if(TAVIMO_BUILD_TESTS)
  # Installs into a temporary prefix and checks the layout, the desktop entry, the metainfo
  # and version.ini's bytes. Needs the program built first (it is the installed file).
  add_test(NAME install_layout
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/install/install_test.sh
            ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
  set_tests_properties(install_layout PROPERTIES LABELS install)
endif()

# The Debian package: `cd <build> && cpack -G DEB` gives tavimo_1.292_amd64.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavimo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Brenhold)
# The maintainer needs a mail address (Debian's policy); the project's GitHub name gives one
# that needs no published site. assets/debian/changelog and copyright name the same.
set(TAVIMO_MAINTAINER "Brenhold <brenhold@users.noreply.github.com>")
set(CPACK_PACKAGE_CONTACT ${TAVIMO_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "helper for a Chinese blog community site")
set(CPACK_PACKAGE_DESCRIPTION
    "Tavimo signs in to a Chinese blog community site with your own account,
reads your friend list and shows each friend's blog for forty seconds so that
the site credits the visit. It can leave your message on each friend's board,
resuming where the last run stopped, and visit the users of the site's
check-in task page. The password is kept in the system keyring.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# A RelWithDebInfo build carries its debug information; the package does not need it.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TAVIMO_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# No Homepage field: the project has no published address yet, and a guessed one misleads.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the linked libraries cannot tell dpkg-shlibdeps: Qt's window-system plugins (xcb,
# wayland) are a separate package that libqt6gui6 only recommends, and every caption is
# Chinese, so without a CJK font the window shows empty boxes. The page view's engine
# process and data come in through libqt6webenginewidgets6's own dependencies.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-wqy-microhei | fonts-noto-cjk")
# Without a Secret Service the password is not remembered; the program still runs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | kwalletmanager")
include(CPack)
