# Japanese coding: euc
# Resource version: 3.0

k : °¡
name {
 a
 b
}
