-- Per-tenant options of MMC 7261, the table of system kinds 17 and 18 in place of 726: one
-- row per tenant (tenant_no 0 and 1). Read and written by position: 1-4 item codes (255 =
-- unset), then single characters: two options, a first group of nine and a second group of
-- six (its first setting up to two characters).
CREATE TABLE "7261" (
  tenant_no  SMALLINT,
  option_1  TINYINT,
  option_2  TINYINT,
  option_3  TINYINT,
  option_4  TINYINT,
  char_5  VARCHAR(1),
  char_6  VARCHAR(1),
  group1_1  VARCHAR(1),
  group1_2  VARCHAR(1),
  group1_3  VARCHAR(1),
  group1_4  VARCHAR(1),
  group1_5  VARCHAR(1),
  group1_6  VARCHAR(1),
  group1_7  VARCHAR(1),
  group1_8  VARCHAR(1),
  group1_9  VARCHAR(1),
  group2_1  VARCHAR(2),
  group2_2  VARCHAR(1),
  group2_3  VARCHAR(1),
  group2_4  VARCHAR(1),
  group2_5  VARCHAR(1),
  group2_6  VARCHAR(1)
);
