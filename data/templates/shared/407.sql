-- Trunk list (MMC 407): one row per listed trunk port; the order carries no meaning.
CREATE TABLE "407" (
  port_no  SMALLINT
);
