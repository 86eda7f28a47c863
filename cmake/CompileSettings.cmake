# One place for the compile settings every target of the project shares.
add_library(tavimo_compile_settings INTERFACE)
target_compile_features(tavimo_compile_settings INTERFACE cxx_std_20)
target_compile_options(tavimo_compile_settings INTERFACE
  -Wall -Wextra -Wold-style-cast -Wnon-virtual-dtor)
# Byte text never turns into a QString by accident: every conversion goes through the GBK edge.
target_compile_definitions(tavimo_compile_settings INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_FROM_BYTEARRAY QT_NO_CONTEXTLESS_CONNECT)
