# Writes a C++ source that holds the bytes of INPUT as the array NAME in
# namespace win::detail, so a program carries a small file within itself.
file(READ ${INPUT} bytes HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
file(WRITE ${OUTPUT}
     "// Made at build time from ${SOURCE_NAME}; do not edit.\n"
     "#include <cstddef>\n"
     "namespace win::detail {\n"
     "extern const unsigned char ${NAME}[];\n"
     "extern const std::size_t ${NAME}Size;\n"
     "const unsigned char ${NAME}[] = {${bytes}};\n"
     "const std::size_t ${NAME}Size = sizeof ${NAME};\n"
     "} // namespace win::detail\n")
