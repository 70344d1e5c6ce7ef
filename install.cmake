# cmake --install <build> --prefix <folder>: what a host program needs, in the usual places.
#   lib/      libvelto.so (SONAME libvelto.so.1) and the platform libraries it loads
#   include/  velto/exports.h and velto/host_context.h
#   bin/      velto-host
#   share/velto/  the installed files a host puts into its folder (DsGridConfig.xml)
#   lib/cmake/velto/  the package: find_package(velto) gives velto::velto (the library)
#             and velto::headers (the headers alone, for a host that loads the library
#             with dlopen), and velto_INSTALLED_FILES_DIR.
include(CMakePackageConfigHelpers)

install(TARGETS velto velto_headers EXPORT veltoTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS dbaccess platformschema platformui LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS velto-host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY include/velto DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES host/install/DsGridConfig.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/velto)

set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/velto)
install(EXPORT veltoTargets NAMESPACE velto:: DESTINATION ${config_dir})
configure_package_config_file(cmake/veltoConfig.cmake.in ${CMAKE_BINARY_DIR}/veltoConfig.cmake
  INSTALL_DESTINATION ${config_dir} PATH_VARS CMAKE_INSTALL_DATADIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/veltoConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/veltoConfig.cmake ${CMAKE_BINARY_DIR}/veltoConfigVersion.cmake
  DESTINATION ${config_dir})
