# Install rules and the Debian package (CPack).
#   cmake --install BUILD [--prefix DIR]   installs the program where a desktop finds it;
#   scripts/package                        builds the .deb (cpack -G DEB in a build folder).
include(GNUInstallDirs)

# One id names the desktop entry, the AppStream component and the icon, so that software
# centres and docks can tie them together.
set(QV7_APP_ID com.brivelo.qv7)
set(QV7_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

# The program icon in the hicolor theme: SIZE=FILE, SIZE being the theme folder ("48x48",
# "scalable") and FILE relative to the source tree. Each is installed as
# share/icons/hicolor/SIZE/apps/${QV7_APP_ID}.EXT. Only the sizes the hicolor theme has a folder
# for are listed; the others of ICON_LOGO serve the tray and the window.
set(QV7_HICOLOR_ICONS
    16x16=res/ui/icon/ICON_LOGO/16.png
    24x24=res/ui/icon/ICON_LOGO/24.png
    32x32=res/ui/icon/ICON_LOGO/32.png
    48x48=res/ui/icon/ICON_LOGO/48.png
    64x64=res/ui/icon/ICON_LOGO/64.png
    72x72=res/ui/icon/ICON_LOGO/72.png
    96x96=res/ui/icon/ICON_LOGO/96.png
    128x128=res/ui/icon/ICON_LOGO/128.png
    256x256=res/ui/icon/ICON_LOGO/256.png)

# Installed files are world-readable whatever the umask of the one who builds the package.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

foreach(program qv7 qv7ctl)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  else()
    message(STATUS "Packaging: no target ${program} in this tree, so it is not installed")
  endif()
endforeach()

if(TARGET qv7_audio)
  install(TARGETS qv7_audio LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/qv7)
endif()

install(FILES ${QV7_PACKAGING_DIR}/${QV7_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QV7_PACKAGING_DIR}/${QV7_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

foreach(entry IN LISTS QV7_HICOLOR_ICONS)
  string(REPLACE "=" ";" pair "${entry}")
  list(GET pair 0 size)
  list(GET pair 1 file)
  set(file ${PROJECT_SOURCE_DIR}/${file})
  if(NOT EXISTS ${file})
    message(SEND_ERROR "Packaging: the ${size} program icon ${file} is missing (QV7_HICOLOR_ICONS)")
    continue()
  endif()
  get_filename_component(extension ${file} LAST_EXT)
  install(FILES ${file} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps
          RENAME ${QV7_APP_ID}${extension})
endforeach()

# udev reads rules from lib/udev/rules.d under /usr and /usr/local alike. The rule only tags the
# card for the user at the seat; it is never made world-writable.
install(FILES ${QV7_PACKAGING_DIR}/udev/70-brivelo-qv7.rules DESTINATION lib/udev/rules.d)

# Debian wants the licence terms in copyright, a compressed changelog and a manual page for each
# program; all of them are useful to any installation, so every install carries them.
set(qv7_compressed_dir ${CMAKE_CURRENT_BINARY_DIR}/packaging)
set(qv7_compressed)
# qv7_compress(SOURCE OUTPUT_VARIABLE): SOURCE gzipped at build time, as Debian wants it: best
# compression, no name or time stamp inside, so that the bytes do not depend on the build.
function(qv7_compress source variable)
  get_filename_component(name ${source} NAME)
  set(output ${qv7_compressed_dir}/${name}.gz)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${qv7_compressed_dir}
                     COMMAND gzip -9 -n -c ${source} > ${output}
                     DEPENDS ${source} VERBATIM)
  set(qv7_compressed ${qv7_compressed} ${output} PARENT_SCOPE)
  set(${variable} ${output} PARENT_SCOPE)
endfunction()
qv7_compress(${QV7_PACKAGING_DIR}/debian/changelog qv7_changelog_gz)
qv7_compress(${QV7_PACKAGING_DIR}/man/qv7.1 qv7_man_qv7)
qv7_compress(${QV7_PACKAGING_DIR}/man/qv7ctl.1 qv7_man_qv7ctl)
add_custom_target(qv7_packaging_files ALL DEPENDS ${qv7_compressed})

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/README.md
              ${QV7_PACKAGING_DIR}/debian/copyright ${qv7_changelog_gz}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/qv7)
# The README's pictures, where its links point.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/screenshots DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/qv7/docs)
install(FILES ${qv7_man_qv7} ${qv7_man_qv7ctl} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qv7)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "QV7 developers")
set(CPACK_PACKAGE_CONTACT "QV7 developers <dev@qv7.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sound effect board for the BRIVELO QV7 streaming sound card")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# CPack puts the summary on the first line; this is the extended description below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A tray program for presenters who stream live with the BRIVELO QV7 USB
sound card. It plays short sound effects through the card's own playback
device, so that they are mixed into the stream, fires them by click or by
system-wide hotkeys, and loads any effect into one of the card's four
hardware keys over USB HID. It comes with 61 built-in effects and takes
the user's own MP3 files.
.
The package also holds qv7ctl, the command-line tool for the card, and a
udev rule that gives the user at the seat access to the card.")
# The libraries the binaries link (Qt, whose xcb platform plugin comes with libqt6gui6, libmad,
# libsoxr, pugixml, libudev, libpulse, xcb) come from dpkg-shlibdeps; libsndfile is opened on
# first use, not linked, so dpkg-shlibdeps does not see it: 1.1.0 is the first to tell MPEG audio
# (and reads Opus). The interface's texts, Chinese ones too, need the CJK font; the sound goes
# through a PulseAudio server.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsndfile1 (>= 1.1.0), fonts-noto-cjk")
# Wayland: Qt's Wayland plugin runs the window without XWayland, and the desktop's portal gives
# global shortcuts there (the desktop brings its own portal back end).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pulseaudio | pipewire-pulse, qt6-wayland, xdg-desktop-portal")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${QV7_PACKAGING_DIR}/debian/postinst ${QV7_PACKAGING_DIR}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
