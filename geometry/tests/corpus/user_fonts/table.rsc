# User vector fonts: font number and font name
UserFontDefinition 2 {
 1001 "font"
 - "none"
 1002 "missing"
 1003 "../evil"
 0x3f0 "hex"
}
