# `cmake --install <build> [--prefix P]` (DESTDIR honoured) puts the game in place:
#   bin/aerotussle                       the program, RUNPATH $ORIGIN/../lib/aerotussle
#   lib/aerotussle/                      liblumablit.so and libechowell.so
#   share/aerotussle/                    pal.bmp and the sounds
#   share/applications/aerotussle.desktop, share/icons/hicolor/256x256/apps/aerotussle.png,
#   share/man/man6/aerotussle.6
# Nothing of the tests, benchmarks or generators is installed.

# The program finds its libraries relative to itself, wherever the tree is placed.
if(IS_ABSOLUTE ${AEROTUSSLE_LIB_FROM_BIN})
  set(aerotussle_runpath ${AEROTUSSLE_LIB_FROM_BIN})
else()
  set(aerotussle_runpath "$ORIGIN/${AEROTUSSLE_LIB_FROM_BIN}")
endif()
set_target_properties(aerotussle PROPERTIES INSTALL_RPATH "${aerotussle_runpath}")

install(TARGETS aerotussle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# libechowell.so is loaded at run time from the libraries' folder (game/sound/Echowave.cpp).
install(TARGETS lumablit echowell LIBRARY DESTINATION ${AEROTUSSLE_INSTALL_LIBDIR})
install(FILES ${AEROTUSSLE_BIN_DIR}/pal.bmp ${AEROTUSSLE_SOUND_FILES}
        DESTINATION ${AEROTUSSLE_INSTALL_DATADIR})
install(FILES ${PROJECT_SOURCE_DIR}/dist/aerotussle.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${AEROTUSSLE_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${PROJECT_SOURCE_DIR}/doc/aerotussle.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# Everything the rules above copy, for `make install` to build first.
add_custom_target(install_payload)
add_dependencies(install_payload aerotussle lumablit echowell sounds pictures_data app_icon)
