/* Password characters as stored in the ROM's picture table and typed on the
 * viewer's keypad: 'A'..'Z' are codes 1..26, '0'..'9' are codes 27..36; 0
 * ends the password; the table holds CARTFOLIO_PASSWORD_MAX of them
 * (rom/album_layout.h). Shared by the ROM writer and the viewer, so plain C. */
#ifndef CARTFOLIO_PASSWORD_ALPHABET_H
#define CARTFOLIO_PASSWORD_ALPHABET_H

#define CARTFOLIO_PASSWORD_CODES 36

/* Code of a password character, or 0 when it is not A-Z or 0-9. */
static inline unsigned char cartfolio_password_code(char c) {
  if (c >= 'A' && c <= 'Z') return (unsigned char)(c - 'A' + 1);
  if (c >= '0' && c <= '9') return (unsigned char)(c - '0' + 27);
  return 0;
}

/* Character of a code, or 0 when the code is not one of the 36. */
static inline char cartfolio_password_char(unsigned char code) {
  if (code >= 1 && code <= 26) return (char)('A' + code - 1);
  if (code >= 27 && code <= 36) return (char)('0' + code - 27);
  return 0;
}

#endif
