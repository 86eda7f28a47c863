# Writes version.ini in GBK: "[相关设置]" then "version=<VERSION>", CRLF line ends.
# The section name's GBK bytes: 相 CFE0, 关 B9D8, 设 C9E8, 置 D6C3.
execute_process(COMMAND printf "[\\xcf\\xe0\\xb9\\xd8\\xc9\\xe8\\xd6\\xc3]\\r\\nversion=${VERSION}\\r\\n"
                OUTPUT_FILE "${OUT}.tmp")
file(RENAME "${OUT}.tmp" "${OUT}")
