# Helpers shared by the preview's tests, fuzz targets and benchmark: realistic label streams and
# the pictures read back through libpng. The streams are built with the label program's number
# pictures, so the support links the foundation layer; the preview itself never does. Included
# by each of tests/preview, fuzz and bench; the first to need it makes it.
if(TARGET tabry_preview_test_support)
    return()
endif()
add_library(tabry_preview_test_support STATIC ${PROJECT_SOURCE_DIR}/tests/preview/label_stream.cpp
                                              ${PROJECT_SOURCE_DIR}/tests/preview/png_reader.cpp
                                              ${PROJECT_SOURCE_DIR}/tests/e2e/run_command.cpp)
target_include_directories(tabry_preview_test_support PUBLIC ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(tabry_preview_test_support PUBLIC tabry_preview_core tabry_foundation)
tabry_target_options(tabry_preview_test_support)
