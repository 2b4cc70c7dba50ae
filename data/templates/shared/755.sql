-- Display-only flag string, filled by transfers: one row; character k of text_0 is flag
-- k ("1" = set), three blocks of eight flags.
CREATE TABLE "755" (
  text_0  VARCHAR(24)
);
